/*
 * Turns a port that would not open, and the port doctor's findings, into Windows-1250 messages.
 * Fill puts values into each text's "%s" marks. PortFailureReason reduces an errno to a short
 * phrase. PortFindingText writes a paragraph for each finding and for each program holding the
 * port. GrabberText adds the adapter-grabbing services. PortTroubleMessage and ConnectionCheckText
 * join these into the two messages, converting names that come from the system from UTF-8 first.
 */
#include "app/PortTrouble.h"

#include <cerrno>
#include <initializer_list>

#include "base/Cp1250.h"
#include "base/LangText.h"

using serial::PortFinding;

// The texts stay on one line each, however long: a literal with letters beyond ASCII must
// stand right inside its Win1250().
// clang-format off

namespace {

// A command to type stands on a line of its own, indented: the same in every language.
const char* const kCommand = "\n    ";

// The text with each "%s" replaced by the next value, in order.
std::string Fill(const std::string& text, std::initializer_list<std::string> values) {
  std::string out;
  auto next = values.begin();
  for (size_t i = 0; i < text.size(); ++i) {
    // A "%s" with no value left is copied as it stands, and unused values are dropped. For
    // example, Fill("Port %s: %s.", {"ttyS0"}) gives "Port ttyS0: %s.".
    if (text[i] == '%' && i + 1 < text.size() && text[i + 1] == 's' && next != values.end()) {
      out += *next++;
      // Skips the 's' of the mark just replaced.
      ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

}  // namespace

std::string PortFailureReason(int error, const std::string& systemText) {
  switch (error) {
    // Each of the three codes for a device that is not there gets the same phrase.
    case ENOENT:
    case ENODEV:
    case ENXIO:
      return GetLangText("Texts", "PortNoSuchPort", Win1250("takový port neexistuje"));
    case EACCES:
    case EPERM:
      return GetLangText("Texts", "PortNoPermission", Win1250("chybí oprávnění"));
    case EBUSY:
      return GetLangText("Texts", "PortBusy", Win1250("port používá jiný program"));
    case ENOTTY:
      return GetLangText("Texts", "PortNotTty", Win1250("nejde o sériový port"));
    default:
      // Only for codes without a text of their own. The system's wording is converted so the
      // message stays in one encoding.
      return Utf8ToCp1250(systemText);
  }
}

namespace {

std::string PortList(const std::vector<std::string>& ports) {
  std::string list;
  // Names are joined with commas. An empty list gives an empty string.
  for (const std::string& p : ports) list += (list.empty() ? "" : ", ") + Utf8ToCp1250(p);
  return list;
}

// What stands in the way of one port, one paragraph per finding; empty when nothing does.
std::string PortFindingText(const PortFinding& p, const serial::DoctorFindings& f) {
  const std::string user = Utf8ToCp1250(f.userName);
  const std::string group = Utf8ToCp1250(p.group);
  std::string text;
  switch (p.kind) {
    case PortFinding::Kind::Ok:
      break;
    case PortFinding::Kind::Missing:
      // A missing port is answered with the ports that do exist, or with "none found" when the
      // computer has none.
      text = f.existing.empty()
                 ? GetLangText("Texts", "PortNoneFound",
                               Win1250("Počítač nemá žádný sériový port. Je převodník připojen?"))
                 : Fill(GetLangText("Texts", "PortsFound", Win1250("Sériové porty počítače: %s")),
                        {PortList(f.existing)});
      break;
    case PortFinding::Kind::ClosedToGroup:
      text = Fill(GetLangText("Texts", "PortClosedToGroup",
                              Win1250("Port není přístupný ani své skupině (práva %s). Napraví to pravidlo udev, které mu dá práva 0660.")),
                  {p.mode});
      break;
    case PortFinding::Kind::NotInGroup:
      // The fix command stands on its own indented line, built from the same converted user and
      // group names as the sentence.
      text = Fill(GetLangText("Texts", "PortNotInGroup",
                              Win1250("Uživatel %s není ve skupině %s, které port patří. Přidejte ho příkazem níže a pak se odhlaste a znovu přihlaste:")),
                  {user, group}) +
             kCommand + "sudo usermod -aG " + group + " " + user;
      break;
    case PortFinding::Kind::NotLoggedInAgain:
      text =
          Fill(GetLangText("Texts", "PortLogInAgain",
                           Win1250("Uživatel %s je ve skupině %s, ale toto přihlášení začalo dříve. Odhlaste se a znovu se přihlaste (nebo: newgrp %s).")),
               {user, group, group});
      break;
  }
  // Holders are listed whatever the kind, even for Ok. Each holder's paragraph starts on a new
  // line when text is already there.
  for (const serial::PortHolder& h : p.holders) {
    if (!text.empty()) text += "\n";
    text += Fill(GetLangText("Texts", "PortHeldBy",
                             Win1250("Port drží otevřený program %s (pid %s); ukončete ho.")),
                 {Utf8ToCp1250(h.name), std::to_string(h.pid)});
  }
  return text;
}

// The programs that grab serial adapters, one paragraph each.
std::string GrabberText(const serial::DoctorFindings& f) {
  std::string text;
  // Each paragraph starts with a blank line, so the result can be appended straight after a
  // message. It is empty when neither service is found.
  if (f.modemManager)
    text += "\n\n" +
            GetLangText("Texts", "PortModemManager",
                        Win1250("Běží ModemManager: zkouší sériové porty příkazy AT, na které jednotka GSM odpovídá. Zastavte ho (natrvalo: disable místo stop):")) +
            kCommand + "sudo systemctl stop ModemManager";
  if (f.brltty)
    text += "\n\n" +
            GetLangText("Texts", "PortBrltty",
                        Win1250("Je nainstalován brltty: zabírá běžné převodníky USB na sériový port pro braillské řádky. Odeberte ho:")) +
            kCommand + "sudo apt remove brltty";
  return text;
}

}  // namespace

std::string PortTroubleMessage(const std::string& port, int error, const std::string& systemText,
                               const serial::DoctorFindings& findings) {
  std::string text =
      Fill(GetLangText("Texts", "PortCannotOpen", Win1250("Port %s nelze otevřít: %s.")),
           {Utf8ToCp1250(port), PortFailureReason(error, systemText)});
  // Only ports with something to say add a paragraph, so an all-clear port leaves no blank lines.
  for (const PortFinding& p : findings.ports) {
    const std::string found = PortFindingText(p, findings);
    if (!found.empty()) text += "\n\n" + found;
  }
  return text + GrabberText(findings);
}

std::string ConnectionCheckText(const serial::DoctorFindings& findings) {
  std::string text;
  // With no ports at all, this sentence is the first paragraph, and the grabbers and all-clear
  // line follow it.
  if (findings.ports.empty())
    text = GetLangText("Texts", "PortNoneFound",
                       Win1250("Počítač nemá žádný sériový port. Je převodník připojen?"));
  for (const PortFinding& p : findings.ports) {
    if (!text.empty()) text += "\n\n";
    text += Utf8ToCp1250(p.port) + ": ";
    const std::string found = PortFindingText(p, findings);
    // A missing port gets the short phrase here in place of the list of existing ports that its
    // finding text would give.
    if (p.kind == PortFinding::Kind::Missing)
      text += GetLangText("Texts", "PortNoSuchPort", Win1250("takový port neexistuje"));
    else if (found.empty())
      text += GetLangText("Texts", "PortOk", Win1250("v pořádku"));
    else
      text += "\n" + found;
  }
  text += GrabberText(findings);
  // The closing all-clear sentence depends only on findings.Clear(), after the per-port and
  // grabber paragraphs.
  if (findings.Clear())
    text += "\n\n" + GetLangText("Texts", "PortNothingInWay", Win1250("Spojení nic nebrání."));
  return text;
}
// clang-format on
