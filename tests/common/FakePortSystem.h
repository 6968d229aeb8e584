#pragma once
// A made-up system for the port doctor: a device folder, group data and processes of the test's
// own making, so that no root and no real serial port are needed.

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "common/TempDir.h"
#include "serial/PortDoctor.h"

struct FakePortSystem {
  TempDir dir;
  serial::DoctorEnv env;
  gid_t fileGroup = getegid();  // what the made-up devices are owned by

  FakePortSystem() {
    namespace fs = std::filesystem;
    fs::create_directories(dir / "dev");
    fs::create_directories(dir / "sys");
    Process(1, "init");
    env.devDir = dir / "dev";
    env.sysTtyDir = dir / "sys";
    env.groupFile = dir / "group";
    env.procDir = dir / "proc";
    env.brlttyPaths = {dir / "brltty"};
    // A user who owns none of the files and, to begin with, is in none of their groups.
    env.userName = "technik";
    env.uid = getuid() + 4242;
    env.gid = fileGroup + 4242;
    env.groups = {env.gid};
    WriteGroups("");
  }

  void WriteGroups(const std::string& members) {
    std::ofstream(env.groupFile) << "root:x:0:\n"
                                 << "dialout:x:" << fileGroup << ":" << members << "\n"
                                 << "technik:x:" << env.gid << ":\n";
  }
  std::string Device(const char* name, mode_t mode) {
    const std::string p = dir / (std::string("dev/") + name);
    std::ofstream(p) << "";
    chmod(p.c_str(), mode);
    return p;
  }
  // A process with that command name; holding: a file it has open.
  void Process(int pid, const std::string& name, const std::string& holding = {}) {
    const std::string p = dir / ("proc/" + std::to_string(pid));
    std::filesystem::create_directories(p + "/fd");
    std::ofstream(p + "/comm") << name << "\n";
    if (!holding.empty()) std::filesystem::create_symlink(holding, p + "/fd/3");
  }
};
