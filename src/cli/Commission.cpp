// kx2ctl commission: a day's units from one template and a plan. Each row of the plan is one
// unit: wait for it, read what it holds as a backup, write the template with the row's values,
// verify, record, and go on with the next row whatever became of this one.

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <iostream>
#include <iterator>
#include <optional>

#include "app/CommissionPlan.h"
#include "app/Record.h"
#include "app/SetLikeAUser.h"
#include "base/Cp1250.h"
#include "cli/Commands.h"
#include "eeprom/VConfigByteArray.h"

namespace cli {
namespace {

struct Quiet : std::ostream {
  Quiet() : std::ostream(nullptr) {}
};

// Every value of every row applied to the template as set applies it; the faults, one per line.
std::vector<std::string> CheckPlan(Session& s, const std::string& templ,
                                   const CommissionPlan& plan) {
  std::vector<std::string> faults;
  for (size_t r = 0; r < plan.rows.size(); ++r) {
    if (!LoadInto(s, templ)) return {"the template cannot be loaded"};
    for (const CellFault& f : SetPlanRow(s.Main(), plan, r))
      faults.push_back("row " + plan.Name(r) + ", column " + f.column + ": " + f.reason);
  }
  return faults;
}

// Whether a unit answers the link test on the port within ms. Nothing else is sent: the unit is
// neither identified nor reset, so asking often does it no harm. A program of its own each time,
// as the connection it aborts leaves nothing behind for the next question.
bool UnitAnswers(const Session::Flags& flags, const std::string& port, uint32_t ms) {
  Quiet quiet;
  Session s(quiet, flags);
  TFormMain& m = s.Main();
  auto& connect = s.Module().ConnectScript();
  m.ComboComm->UserReplace(Utf8ToCp1250(port));
  m.BtnConnect->UserClick();
  s.Loop().RunPending();
  if (!connect.IsRunning()) return false;
  // A quick unit may be identified before the loop looks again: that is an answer too.
  bool answered = false;
  s.Loop().RunUntil(
      [&] {
        answered = answered || connect.State() > VScriptConnect::StateLinkTest ||
                   connect.State() == ScriptDone || !s.Module().IsDisconnected();
        return answered || !connect.IsRunning() || StopSignals::Received() != 0;
      },
      ms);
  if (connect.IsRunning()) {
    m.BtnConnect->UserClick();  // the same button aborts, and the port closes
    s.Loop().RunUntil([&] { return !connect.IsRunning(); }, 5000);
  }
  answered = answered || connect.State() == ScriptDone || !s.Module().IsDisconnected();
  // The port closes without the reset a disconnect sends: asking must not disturb the unit.
  if (m.QlsComm321->Connected()) m.QlsComm321->StopComm();
  s.Loop().RunUntil([&] { return !m.QlsComm321->Connected() && s.Module().IsDisconnected(); },
                    2000);
  return answered;
}

}  // namespace

int CmdCommission(const Args& a, std::ostream& out, std::ostream& err) {
  Options o(a.rest, {"--port", "--from", "--record", "--timeout"},
            {"--wait", "--no-verify", "--yes", "--no-archive"});
  const auto port = o.Value("--port");
  if (!port) throw Usage{"--port is required"};
  if (o.Positional().size() != 2) throw Usage{"commission takes a template and a plan"};
  const std::string templ = o.Positional()[0];
  const std::string planPath = o.Positional()[1];
  size_t from = 1;
  if (const auto text = o.Value("--from")) {
    char* end = nullptr;
    const unsigned long value = std::strtoul(text->c_str(), &end, 10);
    if (text->empty() || *end != '\0' || value < 1 || value > 1'000'000)
      throw Usage{"--from takes a row number from 1"};
    from = value;
  }
  const uint32_t timeout = TimeoutMs(o, 10);
  const bool wait = o.Flag("--wait");
  std::string record;
  if (const auto path = o.Value("--record")) record = std::filesystem::absolute(*path).string();

  // The plan first, whole: nothing is written while any of it is wrong.
  CommissionPlan plan;
  {
    const std::optional<std::string> text = ReadPlanText(planPath);
    if (!text) {
      err << "kx2ctl: " << planPath << ": cannot be read\n";
      return 2;
    }
    std::string error;
    if (!ParseCommissionPlan(*text, plan, error)) {
      err << "kx2ctl: " << planPath << ": " << error << "\n";
      return 2;
    }
  }
  if (from > plan.rows.size()) throw Usage{"--from is past the plan's last row"};
  {
    Quiet quiet;
    Session check(quiet, FlagsOf(o, a));
    const std::vector<std::string> faults = CheckPlan(check, templ, plan);
    if (!faults.empty()) {
      for (const std::string& fault : faults)
        err << "kx2ctl: " << planPath << ": " << fault << "\n";
      err << "kx2ctl: nothing was written\n";
      return 2;
    }
  }

  const StopSignals stopSignals;
  const Session::Flags flags = FlagsOf(o, a);
  bool allOk = true;
  // The row a stop leaves to do: the one under way unless it was done.
  std::optional<size_t> resume;
  for (size_t row = from - 1; row < plan.rows.size() && !resume; ++row) {
    const std::string name = plan.Name(row);
    // The next unit: the technician says so, or (--wait) it answers the link test.
    if (wait) {
      err << "waiting for the unit of row " << name << "\n";
      // A port that cannot be opened says no at once: ask again no more than twice a second.
      for (;;) {
        const auto asked = std::chrono::steady_clock::now();
        if (StopSignals::Received() || UnitAnswers(flags, *port, 1000)) break;
        while (!StopSignals::Received() &&
               std::chrono::steady_clock::now() - asked < std::chrono::milliseconds(500))
          ::usleep(20'000);
      }
    } else if (::isatty(0) != 0) {
      err << "Connect the unit for row " << name << " and press Enter" << std::flush;
      std::string line;
      if (!std::getline(std::cin, line)) resume = row;
    }
    if (StopSignals::Received()) resume = row;
    if (resume) break;

    Session s(err, flags);
    RecordLine line;
    line.port = *port;
    line.operation = "write";
    const auto finish = [&](bool ok, const std::string& message) {
      if (StopSignals::Received()) resume = ok ? row + 1 : row;
      line.station = Cp1250ToUtf8(s.Main().EditStationName->Text());
      line.result = ok ? "ok" : "failed";
      line.message = message;
      std::string error;
      if (!record.empty() && !AppendRecord(record, line, error)) {
        err << "kx2ctl: " << record << ": " << error << "\n";
        ok = false;
      }
      out << name << ": " << (ok ? "ok" : "failed: " + message) << "\n" << std::flush;
      allOk = allOk && ok;
    };
    if (!s.Connect(*port, timeout)) {
      finish(false, s.LastMessage());
      continue;
    }
    VUniModule& m = s.Module();
    line.type = Cp1250ToUtf8(m.TypeName(m.devTypeC, m.devTypeB, m.devTypeA));
    line.firmware = std::to_string(m.verMajor) + "." + std::to_string(m.verMinor);
    line.memory = std::to_string(m.Image().capacity());
    // What the unit held, kept (archived as a backup) before anything is written; without it
    // nothing is. A new unit holds no configuration, and one cut off in an earlier write holds a
    // damaged one: there is nothing to lose, and the write is what mends it.
    s.Main().MarkNextReadAsBackup();
    bool backedUp = s.Transfer(false);
    if (backedUp && s.Module().Image().configDamaged()) s.ForgetFailure();
    if (!backedUp && s.Module().SyncScript().FoundNoConfiguration()) {
      s.ForgetFailure();
      backedUp = true;
    }
    const bool prepared =
        backedUp && LoadInto(s, templ) && ApplyAssignments(s, plan.Assignments(row), err);
    const bool written = prepared && !StopSignals::Received() && s.Transfer(true);
    const std::string message = s.LastMessage();
    const bool released = s.Disconnect();
    finish(written && released, message);
    if (wait && row + 1 < plan.rows.size() && !StopSignals::Received()) {
      // The same unit must leave the line before a unit counts as the next one.
      err << "unplug the unit of row " << name << "\n";
      while (!StopSignals::Received() && UnitAnswers(flags, *port, 1200)) {
        for (int i = 0; i < 10 && !StopSignals::Received(); ++i) ::usleep(50'000);
      }
    }
  }
  if (resume) {
    if (*resume < plan.rows.size())
      err << "kx2ctl: stopped; resume with --from " << *resume + 1 << "\n";
    return 1;
  }
  return allOk ? 0 : 1;
}

}  // namespace cli
