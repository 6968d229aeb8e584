/*
 * Diagnose finds this machine's serial ports, reads the group file and the process table once, and
 * then checks each requested port against them. For each port, CheckPort stats the device to get
 * its mode and group. It names the group from the group file and finds holders by matching each
 * process's open descriptors against the device's identity. It then classifies whether this user
 * can open the port. Every path and identity comes from DoctorEnv, which System() fills from the
 * running process.
 */
#include "serial/PortDoctor.h"

#include <dirent.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "serial/PortNames.h"

namespace serial {
namespace {

struct GroupEntry {
  std::string name;
  gid_t gid = 0;
  std::vector<std::string> members;
};

std::vector<GroupEntry> ReadGroups(const std::string& path) {
  std::vector<GroupEntry> groups;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    // name:password:gid:member,member
    std::vector<std::string> fields;
    std::stringstream ss(line);
    std::string field;
    while (std::getline(ss, field, ':')) fields.push_back(field);
    // getline drops a trailing empty field, so a line with no members, e.g. "dialout:x:20:", gets
    // back its empty fourth field.
    if (line.size() > 0 && line.back() == ':') fields.push_back({});
    if (fields.size() < 3 || fields[0].empty()) continue;
    GroupEntry g;
    g.name = fields[0];
    char* end = nullptr;
    const unsigned long id = std::strtoul(fields[2].c_str(), &end, 10);
    // An entry whose gid is empty or not wholly decimal, e.g. "20a", is skipped.
    if (end == fields[2].c_str() || *end != 0) continue;
    g.gid = static_cast<gid_t>(id);
    if (fields.size() > 3) {
      std::stringstream members(fields[3]);
      std::string m;
      while (std::getline(members, m, ','))
        if (!m.empty()) g.members.push_back(m);
    }
    groups.push_back(std::move(g));
  }
  return groups;
}

std::string ModeText(mode_t mode) {
  char buf[8];
  // Only the permission, setuid, setgid and sticky bits are kept, so a character device with mode
  // 020660 gives "0660".
  std::snprintf(buf, sizeof buf, "%04o", static_cast<unsigned>(mode & 07777));
  return buf;
}

bool IsNumber(const std::string& s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The processes' numbers and command names.
std::vector<PortHolder> Processes(const std::string& procDir) {
  std::vector<PortHolder> found;
  DIR* dir = ::opendir(procDir.c_str());
  if (dir == nullptr) return found;
  while (dirent* e = ::readdir(dir)) {
    const std::string name = e->d_name;
    if (!IsNumber(name)) continue;
    std::ifstream comm(procDir + "/" + name + "/comm");
    std::string command;
    if (std::getline(comm, command)) found.push_back({std::atoi(name.c_str()), command});
  }
  ::closedir(dir);
  // readdir order is unspecified; sorting makes holders appear by ascending pid.
  std::sort(found.begin(), found.end(),
            [](const PortHolder& a, const PortHolder& b) { return a.pid < b.pid; });
  return found;
}

// True when one of the process's open files is the device st describes.
bool HasOpen(const std::string& fdDir, const struct stat& device) {
  DIR* dir = ::opendir(fdDir.c_str());
  if (dir == nullptr) return false;  // another user's process
  bool found = false;
  while (dirent* e = ::readdir(dir)) {
    if (!IsNumber(e->d_name)) continue;
    // stat follows the descriptor's link to the opened file, so device and inode are those of the
    // port itself.
    struct stat st {};
    if (::stat((fdDir + "/" + e->d_name).c_str(), &st) == 0 && st.st_dev == device.st_dev &&
        st.st_ino == device.st_ino) {
      found = true;
      break;
    }
  }
  ::closedir(dir);
  return found;
}

PortFinding CheckPort(const DoctorEnv& env, const std::vector<GroupEntry>& groups,
                      const std::vector<PortHolder>& processes, const std::string& port) {
  PortFinding f;
  f.port = port;
  struct stat st {};
  if (::stat(port.c_str(), &st) != 0) {
    f.kind = PortFinding::Kind::Missing;
    return f;
  }
  f.mode = ModeText(st.st_mode);
  f.group = std::to_string(st.st_gid);
  bool listed = false;
  // There is no break: when several entries share the gid, the last one's name and membership
  // count.
  for (const GroupEntry& g : groups)
    if (g.gid == st.st_gid) {
      f.group = g.name;
      listed = std::find(g.members.begin(), g.members.end(), env.userName) != g.members.end();
    }
  for (const PortHolder& p : processes)
    if (HasOpen(env.procDir + "/" + std::to_string(p.pid) + "/fd", st)) f.holders.push_back(p);

  // inSession uses the groups this session has, while listed uses the group file, which also shows
  // memberships added after log-in.
  const bool inSession = env.gid == st.st_gid || std::find(env.groups.begin(), env.groups.end(),
                                                           st.st_gid) != env.groups.end();
  const bool canOpen = env.uid == 0 || (env.uid == st.st_uid && (st.st_mode & 0600) == 0600) ||
                       (inSession && (st.st_mode & 0060) == 0060) || (st.st_mode & 0006) == 0006;
  // Example: a 0660 port whose group lists the user but is not among the session's groups gives
  // NotLoggedInAgain; a 0600 port owned by someone else gives ClosedToGroup.
  if (canOpen)
    f.kind = PortFinding::Kind::Ok;
  else if ((st.st_mode & 0060) != 0060)
    f.kind = PortFinding::Kind::ClosedToGroup;  // no membership helps
  else if (inSession || listed)
    f.kind = PortFinding::Kind::NotLoggedInAgain;
  else
    f.kind = PortFinding::Kind::NotInGroup;
  return f;
}

}  // namespace

DoctorEnv DoctorEnv::System() {
  DoctorEnv env;
  env.uid = ::getuid();
  env.gid = ::getgid();
  if (const passwd* pw = ::getpwuid(env.uid)) env.userName = pw->pw_name;
  // With no passwd entry, the uid number stands in as the name.
  if (env.userName.empty()) env.userName = std::to_string(env.uid);
  // The first call only asks for the count. The second may return fewer groups, so the vector is
  // cut to what it got, or emptied on failure.
  const int n = ::getgroups(0, nullptr);
  if (n > 0) {
    env.groups.resize(static_cast<size_t>(n));
    const int got = ::getgroups(n, env.groups.data());
    env.groups.resize(got > 0 ? static_cast<size_t>(got) : 0);
  }
  return env;
}

bool DoctorFindings::Clear() const {
  // An empty port list is never clear, nor is a running ModemManager or an installed brltty.
  if (ports.empty() || modemManager || brltty) return false;
  return std::all_of(ports.begin(), ports.end(),
                     [](const PortFinding& p) { return p.kind == PortFinding::Kind::Ok; });
}

DoctorFindings Diagnose(const DoctorEnv& env, const std::vector<std::string>& ports) {
  DoctorFindings f;
  f.userName = env.userName;
  f.existing = ListPortsIn(env.devDir, env.sysTtyDir);
  // With no ports given, every port found is checked.
  const std::vector<std::string>& checked = ports.empty() ? f.existing : ports;
  const std::vector<GroupEntry> groups = ReadGroups(env.groupFile);
  const std::vector<PortHolder> processes = Processes(env.procDir);
  for (const std::string& port : checked)
    f.ports.push_back(CheckPort(env, groups, processes, port));
  // ModemManager is recognised by command name among the processes whose comm could be read.
  f.modemManager = std::any_of(processes.begin(), processes.end(),
                               [](const PortHolder& p) { return p.name == "ModemManager"; });
  f.brltty = std::any_of(env.brlttyPaths.begin(), env.brlttyPaths.end(),
                         [](const std::string& path) { return ::access(path.c_str(), F_OK) == 0; });
  return f;
}

}  // namespace serial
