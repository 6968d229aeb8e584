// The texts that explain: what each setting's control does and what it accepts (hints, under
// the main window's keys; a "?" in a key stands for the row's digit), what the experience levels
// show, why a port cannot be opened and what mends it, and the Help menu.
#include <algorithm>

#include "base/Cp1250.h"
#include "lang/BuiltinSections.h"

namespace lang {

// The texts stay on one line each, however long: a literal with letters beyond ASCII must
// stand right inside its Win1250().
// clang-format off

namespace {

// Entries of the main window's section. Each pairs a key with its Czech text, converted by
// Win1250, and its English text. Besides the two menu captions, every key ends in _Hint and names
// a control on the general page, the phone book, or the input and output pages. The English texts
// localise their examples, using UK numbers and +44 instead of +420, rather than copying them.
std::vector<BuiltinEntry> MainWindowHelp() {
  // The limits stated in both languages agree: PIN 4 to 8 digits, SMS centre number at most 57
  // characters, message prefix at most 99, attempts 1 to 31, pulse 0 to 25.5 s in tenths, validity
  // at most 63 weeks. The validity hint names the same unit letters t, d, h, m and s in both
  // languages.
  return {
      {"MenuGuide", Win1250("Uživatelská příručka"), "User's guide"},
      {"MenuConnectionCheck", Win1250("Kontrola spojení"), "Connection check"},
      // General page.
      {"EditStationName_Hint",
       Win1250("Jméno stanice, kterým se jednotka ohlašuje ve zprávách; libovolný text"),
       "The station's name, by which the unit introduces itself in its messages; any text"},
      {"EditPIN_Hint",
       Win1250("PIN jednotky: prázdný, nebo 4 až 8 číslic; s ověřením PIN ho musí nést každý povel SMS"),
       "The unit's PIN: empty, or 4 to 8 digits; with PIN authentication every SMS command must "
       "carry it"},
      {"CheckPINAuth_Hint",
       Win1250("Zapnuto: jednotka vykoná povel SMS jen tehdy, když obsahuje PIN"),
       "On: the unit obeys an SMS command only when it carries the PIN"},
      {"ComboSCA_Hint",
       Win1250("Číslo SMS centra operátora SIM karty: vyberte ze seznamu, nebo napište číslo v mezinárodním tvaru (+420…); nejvýše 57 znaků"),
       "The number of the SIM operator's SMS centre: pick it from the list or type it in "
       "international form (+44...); at most 57 characters"},
      {"EditNotAuthorized_Hint",
       Win1250("Text odpovědi na SMS z čísla, od kterého jednotka povely nepřijímá"),
       "The text of the reply to an SMS from a number the unit takes no commands from"},
      {"EditACOffMsg_Hint", Win1250("Text zprávy, kterou jednotka pošle při výpadku napájení"),
       "The text of the message the unit sends when its power supply fails"},
      {"EditACOnMsg_Hint", Win1250("Text zprávy, kterou jednotka pošle při obnovení napájení"),
       "The text of the message the unit sends when its power supply returns"},
      {"EditOffMsg_Hint", Win1250("Text zprávy, kterou jednotka pošle při vypnutí"),
       "The text of the message the unit sends when it is switched off"},
      {"EditOnMsg_Hint", Win1250("Text zprávy, kterou jednotka pošle při zapnutí"),
       "The text of the message the unit sends when it is switched on"},
      {"CheckNotAuth2_Hint",
       Win1250("Zapnuto: o každé SMS z čísla bez oprávnění dostane zprávu i číslo T0"),
       "On: number T0 is told of every SMS from a number without rights"},
      {"CheckStateToT0_Hint",
       Win1250("Zapnuto: zprávu o stavu dostane vždy i číslo T0, ať se ptal kdokoli"),
       "On: number T0 also gets every state message, whoever asked for it"},
      {"CheckPowerSaveMode_Hint",
       Win1250("Zapnuto: při slabé baterii jednotka omezí činnost, aby vydržela déle"),
       "On: on a low battery the unit does less, so that it lasts longer"},
      {"EditVP_Hint",
       Win1250("Jak dlouho se SMS centrum snaží zprávu doručit. Číslo 1 až 30 jsou dny, holé číslo nad 30 sekundy (nejméně 5 minut: „35“ se stane „5m“); jinak s jednotkami t (týdny), d, h, m, s, např. „12h“ nebo „1t 2d“; nejvýše 63 týdnů"),
       "How long the SMS centre tries to deliver a message. A number 1 to 30 is days, a bare "
       "number above 30 seconds (at least 5 minutes: \"35\" becomes \"5m\"); otherwise with "
       "units t (weeks), d, h, m, s, as \"12h\" or \"1t 2d\"; at most 63 weeks"},
      {"RBtnSMSTriesFull_Hint", Win1250("SMS, kterou nelze odeslat, zkoušet odeslat stále znovu"),
       "Keep trying to send an SMS that cannot be sent"},
      {"RBtnSMSTriesNumber_Hint",
       Win1250("SMS, kterou nelze odeslat, vzdát po počtu pokusů zapsaném vpravo"),
       "Give up an SMS that cannot be sent after the number of attempts typed on the right"},
      {"EditNrAttempts_Hint", Win1250("Počet pokusů o odeslání jedné SMS: celé číslo 1 až 31"),
       "Attempts to send one SMS: a whole number from 1 to 31"},
      // Phone book.
      {"EditPhoneNumber?_Hint",
       Win1250("Telefonní číslo: národní (603 123 456) nebo mezinárodní (+420 603 123 456, 00420…); mezery, pomlčky, závorky, tečky a lomítka se pomíjejí; prázdné: nepoužito"),
       "Phone number: national (07700 900123) or international (+44 7700 900123, 0044...); "
       "spaces, dashes, brackets, dots and slashes are ignored; empty: not used"},
      {"EditPhonePrefix?_Hint",
       Win1250("Předpona zpráv pro toto číslo: text, kterým začínají jeho zprávy; nejvýše 99 znaků, předpony čísel nesmějí začínat jedna druhou"),
       "Message prefix for this number: the text its messages begin with; at most 99 "
       "characters, and no number's prefix may begin another's"},
      {"EditInternationalPrefix_Hint",
       Win1250("Mezinárodní předvolba země (např. +420), se kterou se národní čísla začínající 0 převádějí na mezinárodní tvar"),
       "The country's international prefix (as +44) with which national numbers beginning with "
       "0 are turned into international form"},
      {"CheckAlwaysInterNumber_Hint",
       Win1250("Zapnuto: čísla začínající 0 se hned převedou na mezinárodní tvar s předvolbou"),
       "On: numbers beginning with 0 are turned into international form with the prefix at once"},
      // Inputs.
      {"EditDinName?_Hint", Win1250("Jméno vstupu, jak ho uvádějí zprávy; libovolný text"),
       "The input's name as messages give it; any text"},
      {"EditDinStateL?_Hint", Win1250("Text, kterým zprávy popisují stav L (nízkou úroveň) vstupu"),
       "The text by which messages describe the input's state L (low level)"},
      {"EditDinStateH?_Hint",
       Win1250("Text, kterým zprávy popisují stav H (vysokou úroveň) vstupu"),
       "The text by which messages describe the input's state H (high level)"},
      {"EditDinMessLH?_Hint",
       Win1250("Text zprávy, kterou jednotka pošle, když vstup přejde z L do H"),
       "The text of the message the unit sends when the input goes from L to H"},
      {"EditDinMessHL?_Hint",
       Win1250("Text zprávy, kterou jednotka pošle, když vstup přejde z H do L"),
       "The text of the message the unit sends when the input goes from H to L"},
      // Outputs.
      {"EditDoutName?_Hint", Win1250("Jméno výstupu, jak ho uvádějí zprávy; libovolný text"),
       "The output's name as messages give it; any text"},
      {"EditDoutStateL?_Hint", Win1250("Povel SMS, který přepne výstup do stavu L"),
       "The SMS command that switches the output to state L"},
      {"EditDoutStateH?_Hint", Win1250("Povel SMS, který přepne výstup do stavu H"),
       "The SMS command that switches the output to state H"},
      {"EditDoutPulse?_Hint",
       Win1250("Povel SMS, po kterém výstup vydá impuls o délce zadané níže (Délka impulsu)"),
       "The SMS command after which the output gives a pulse of the length below (Pulse "
       "length)"},
      {"EditPulseTime_Hint",
       Win1250("Délka impulsu výstupů v sekundách s přesností na desetiny: 0 až 25,5 (např. „2,5“)"),
       "The outputs' pulse length in seconds, in tenths of a second: 0 to 25.5 (as \"2.5\")"},
  };
}

// Texts of the three experience levels in the options window; each tells what a level adds to the
// one below. The Basic text states that reads are always verified, and the Expert text that a bad
// CRC can be written.
std::vector<BuiltinEntry> OptionsHelp() {
  return {
      {"LabelLevelBasic", Win1250("Základní: stránky nastavení; čtení se vždy kontroluje"),
       "Basic: the settings pages; reads are always verified"},
      {"LabelLevelAdvanced",
       Win1250("Pokročilé: navíc terminál, kontrola čtení, mezinárodní čísla"),
       "Advanced: also the terminal, read check, international numbers"},
      {"LabelLevelExpert", Win1250("Expert: navíc ladicí okna terminálu a zápis chybného CRC"),
       "Expert: also the terminal's debug windows and writing a bad CRC"},
  };
}

// The connection check window's own section. Its caption is keyed with the window's name, and the
// close button follows.
std::vector<BuiltinEntry> ConnectionCheckWindow() {
  return {
      {"FormConnectionCheck", Win1250("Kontrola spojení"), "Connection check"},
      {"BtnClose", Win1250("Zavřít"), "Close"},
  };
}

// Messages about serial ports. In every entry that carries %s placeholders, both languages have
// the same number in the same order. PortCannotOpen and PortHeldBy have two, and PortLogInAgain
// has three, with the group appearing twice. A translation must keep them as they stand.
std::vector<BuiltinEntry> PortTroubleTexts() {
  // PortNoSuchPort, PortNoPermission, PortBusy and PortNotTty are lowercase phrases without a
  // closing stop, unlike the full sentences around them. PortNotInGroup, PortModemManager and
  // PortBrltty end with a colon, their texts pointing to a command given below them.
  return {
      {"PortCannotOpen", Win1250("Port %s nelze otevřít: %s."), "Port %s cannot be opened: %s."},
      {"PortNoSuchPort", Win1250("takový port neexistuje"), "there is no such port"},
      {"PortNoPermission", Win1250("chybí oprávnění"), "permission denied"},
      {"PortBusy", Win1250("port používá jiný program"), "another program is using it"},
      {"PortNotTty", Win1250("nejde o sériový port"), "it is not a serial port"},
      {"PortNoneFound", Win1250("Počítač nemá žádný sériový port. Je převodník připojen?"),
       "This computer has no serial port. Is the adapter plugged in?"},
      {"PortsFound", Win1250("Sériové porty počítače: %s"), "Serial ports of this computer: %s"},
      {"PortClosedToGroup",
       Win1250("Port není přístupný ani své skupině (práva %s). Napraví to pravidlo udev, které mu dá práva 0660."),
       "The port is not open even to its group (mode %s). A udev rule that gives it mode 0660 "
       "mends it."},
      {"PortNotInGroup",
       Win1250("Uživatel %s není ve skupině %s, které port patří. Přidejte ho příkazem níže a pak se odhlaste a znovu přihlaste:"),
       "The user %s is not in the group %s that owns the port. Add them with the command "
       "below, then log out and in again:"},
      {"PortLogInAgain",
       Win1250("Uživatel %s je ve skupině %s, ale toto přihlášení začalo dříve. Odhlaste se a znovu se přihlaste (nebo: newgrp %s)."),
       "The user %s is in the group %s, but this session began before. Log out and in again "
       "(or: newgrp %s)."},
      {"PortHeldBy", Win1250("Port drží otevřený program %s (pid %s); ukončete ho."),
       "The program %s (pid %s) holds the port open; close it."},
      {"PortModemManager",
       Win1250("Běží ModemManager: zkouší sériové porty příkazy AT, na které jednotka GSM odpovídá. Zastavte ho (natrvalo: disable místo stop):"),
       "ModemManager is running: it probes serial ports with AT commands, which a GSM unit "
       "answers. Stop it (for good: disable instead of stop):"},
      {"PortBrltty",
       Win1250("Je nainstalován brltty: zabírá běžné převodníky USB na sériový port pro braillské řádky. Odeberte ho:"),
       "brltty is installed: it takes common USB-serial adapters for braille displays. Remove "
       "it:"},
      {"PortOk", Win1250("v pořádku"), "ok"},
      {"PortNothingInWay", Win1250("Spojení nic nebrání."),
       "Nothing stands in the way of a connection."},
      {"GuideMissing", Win1250("Uživatelská příručka není nainstalována: "),
       "The user's guide is not installed: "},
  };
}

// Adds entries to the section with the given name, creating the section when none exists. The
// entries follow any the section already holds, in the order given.
void Append(std::vector<BuiltinSection>& sections, const std::string& name,
            std::vector<BuiltinEntry> entries) {
  auto it = std::find_if(sections.begin(), sections.end(),
                         [&](const BuiltinSection& s) { return s.name == name; });
  // A missing section is inserted just before the first section named Texts. When there is none,
  // find_if yields end and the new section goes last.
  if (it == sections.end()) {
    // A new window's section goes before the message texts, where the windows' sections are.
    auto texts = std::find_if(sections.begin(), sections.end(),
                              [](const BuiltinSection& s) { return s.name == "Texts"; });
    // insert returns an iterator to the new section. It replaces it, because inserting into the
    // vector can move the other sections.
    it = sections.insert(texts, BuiltinSection{name, {}});
  }
  // The entries are moved rather than copied, since the vector passed by value is not used
  // afterwards.
  it->entries.insert(it->entries.end(), std::make_move_iterator(entries.begin()),
                     std::make_move_iterator(entries.end()));
}

}  // namespace

// Order matters for new sections. Starting from [FormMain, Texts], FormMain gains entries in
// place, FormOptions lands before Texts and FormConnectionCheck after it, giving [FormMain,
// FormOptions, FormConnectionCheck, Texts]. Without Texts, each of the three goes to the end and
// Texts is created last.
void AppendHelpTexts(std::vector<BuiltinSection>& sections) {
  Append(sections, "FormMain", MainWindowHelp());
  Append(sections, "FormOptions", OptionsHelp());
  Append(sections, "FormConnectionCheck", ConnectionCheckWindow());
  // The port messages join the message section rather than a window's, so they are looked up under
  // Texts like the other messages.
  Append(sections, "Texts", PortTroubleTexts());
}

}  // namespace lang
// clang-format on
