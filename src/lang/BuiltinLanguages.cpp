/*
 * Holds the application's Czech and English interface texts in code and renders each language as
 * the text of a .lng file. BuildSections fills an ordered list of named sections, and each entry
 * in a section carries a key, a Czech text, an English text and a quoted flag. Sections keeps that
 * list in a function-local static, so it is built once and shared by both languages. BuildText
 * walks the list for one language and emits a bracketed header per section, then one key=value
 * line per entry, with an empty line between sections. The two public getters cache each rendered
 * language in its own static, and BuiltinLanguageTexts hands back both, Czech first.
 */
#include "lang/BuiltinLanguages.h"

#include "base/Cp1250.h"
#include "base/Qelutils.h"
#include "lang/BuiltinSections.h"
#include "lang/LangIcon.h"
#include "lang/LngFile.h"

namespace lang {

namespace {

using Entry = BuiltinEntry;
using Section = BuiltinSection;

// Builds the section list in output order. The order of the push_back calls is the order of the
// headers in both generated files, and the order of the entries inside each initializer list is
// the order of their lines. Texts containing non-ASCII characters are wrapped in Win1250, while
// plain-ASCII texts are given as bare literals. Each entry gives three values, or four where the
// last one is the quoted flag.
std::vector<Section> BuildSections() {
  // The vector starts empty and every section is appended by value, as a name plus an initializer
  // list of entries. Nothing here checks for duplicate keys within a section.
  std::vector<Section> sections;
  // General describes the language itself rather than a form: the file name, the name shown for
  // the language, an identifier kept as text, and the flag icon. The icon bytes from
  // CzechFlagIconFile and BritishFlagIconFile are turned into text by BytesToHexaString, so a
  // binary resource fits on a single key=value line.
  sections.push_back({"General",
                      {
                          {"FileName", "czech.lng", "english.lng"},
                          {"LanguageName", Win1250("Česky"), "English"},
                          {"LanguageId", "0x0405", "0x0809"},
                          {"IconString", BytesToHexaString(CzechFlagIconFile()),
                           BytesToHexaString(BritishFlagIconFile())},
                      }});
  // FormMain keys name controls, and their suffixes follow a pattern. _Hint marks a hover text,
  // _Filter_0 marks a file dialog's first filter, and the VQelTerminal1_ prefix marks parts of the
  // terminal panel. Several keys, such as LabelDinAllMessLH and LabelDinAllMessHL, share one text
  // but stay separate because each names its own control.
  sections.push_back(
      {"FormMain",
       {
           {"FormMain", Win1250("Konfigurační nástroj KX2 Init"), "Configuration tool KX2 Init"},
           {"LabComm", Win1250("Spojení:"), "Connection:"},
           {"OpenDialog1", Win1250("Nahrání konfigurace"), "Load configuration"},
           {"OpenDialog1_Filter_0", Win1250("Konfigurace zařízení (*.eep)"),
            "Device configuration (*.eep)"},
           {"SaveDialog1", Win1250("Uložit konfiguraci zařízení"), "Save device configuration"},
           {"SaveDialog1_Filter_0", Win1250("Konfigurace zařízení (*.eep)"),
            "Device configuration (*.eep)"},
           {"SaveDialog2", Win1250("Uložit zprávu o nastavení"), "Save settings report"},
           {"SaveDialog2_Filter_0", Win1250("Stránky HTML"), "HTML pages"},
           {"SheetGeneral", Win1250("Obecné"), "General"},
           {"LabelStationName", Win1250("Jméno stanice"), "Station name"},
           {"LabelPIN", "PIN", "PIN"},
           {"LabelSCA", "SMS centrum", "SMS centre"},
           {"LabelTelPrefix", Win1250("Předpona zprávy"), "Message prefix"},
           {"LabelVP", Win1250("Platnost zpráv"), "Message validity"},
           {"LabelVPUnits", Win1250("dní"), "days"},
           {"CheckNotAuth2", Win1250("Hlásit neoprávněný přístup na T0"),
            "Report unauthorised access to T0"},
           {"CheckPINAuth", Win1250("Vyžadovat ověření PIN"), "Require PIN authentication"},
           {"CheckStateToT0", Win1250("Posílat stav vždy také na T0"),
            "Always send state to T0 too"},
           {"GroupBox1", Win1250(" Zpráva při ... "), " Message on ... "},
           {"LabelACOffMsg", Win1250("Výpadek napájení"), "Power supply failure"},
           {"LabelACOnMsg", Win1250("Obnovení napájení"), "Power supply recovery"},
           {"LabelOffMsg", Win1250("Vypnutí zařízení"), "Device switched off"},
           {"LabelOnMsg", Win1250("Zapnutí zařízení"), "Device switched on"},
           {"LabelNotAuthorized", Win1250("Neoprávněný přístup"), "Unauthorised access"},
           {"CheckMainPwrOn_Hint", Win1250("Poslat zprávu při obnovení napájení"),
            "Send message on Power Supply Recovery"},
           {"CheckMainPwrOff_Hint", Win1250("Poslat zprávu při výpadku napájení"),
            "Send message on Power Supply Failure"},
           {"CheckNotAuthorized_Hint", Win1250("Odpovídat na neoprávněný přístup"),
            "Reply to unauthorised access"},
           {"CheckSendOnMsg_Hint", Win1250("Poslat zprávu při zapnutí zařízení"),
            "Send message when the device is switched on"},
           {"CheckSendOffMsg_Hint", Win1250("Poslat zprávu při vypnutí zařízení"),
            "Send message when the device is switched off"},
           {"CheckPowerSaveMode", Win1250("Úsporný režim při slabé baterii"),
            "Power save mode on low battery"},
           {"GroupNrAttempts", Win1250(" Při problémech s odesláním SMS "),
            " On problems with sending SMSs "},
           {"LabelNrAttemptsUnits", "pokusech", "attempts"},
           {"RBtnSMSTriesFull", Win1250("Zkoušet stále"), "Keep trying"},
           {"RBtnSMSTriesNumber", Win1250("Vzdát po"), "Give up after"},
           {"SheetNumbers", Win1250("Telefonní seznam"), "Phonebook"},
           {"LabelTelNum", Win1250("Telefonní číslo"), "Phone number"},
           {"LabelTelAcceptSMS", Win1250("Přijímat SMS"), "Accept SMSs"},
           {"LabelTelsAllAccept", Win1250("ze všech"), "from all"},
           {"LabelTelSendEvents", Win1250("Posílat události"), "Send events"},
           {"LabelTelsAllSend", Win1250("na všechna"), "to all"},
           {"CheckTelAcceptSMSAll_Hint", Win1250("Přijímat SMS ze všech telefonních čísel"),
            "Accept SMSs from all phone numbers"},
           {"CheckTelSendEventsAll_Hint",
            Win1250("Posílat události (zprávy vstupů a napájení) na všechna čísla"),
            "Send events (input and power messages) to all numbers"},
           {"LabelInternationalPrefix", Win1250("Mezinárodní předvolba"), "International prefix"},
           {"CheckAlwaysInterNumber", Win1250("Vždy používat mezinárodní čísla"),
            "Always use international numbers"},
           {"SheetDIns", Win1250("Logické vstupy"), "Logical Inputs"},
           {"LabelDinName", Win1250("Jméno"), "Name"},
           {"LabelDinStateL", "Stav L", "State L"},
           {"LabelDinStateH", "Stav H", "State H"},
           {"CheckDinLHAll_Hint", Win1250("Poslat zprávu, když kterýkoli vstup přejde z L do H"),
            "Send a message when any input goes from L to H"},
           {"LabelDinMessLH", Win1250("Zpráva při L->H"), "Message on L->H"},
           {"CheckDinHLAll_Hint", Win1250("Poslat zprávu, když kterýkoli vstup přejde z H do L"),
            "Send a message when any input goes from H to L"},
           {"LabelDinMessHL", Win1250("Zpráva při H->L"), "Message on H->L"},
           {"LabelDinAllMessLH", Win1250("vše"), "all"},
           {"LabelDinAllMessHL", Win1250("vše"), "all"},
           {"LabelDinNegate", "Neg.", "Neg."},
           {"LabelDinAllNegMent", Win1250("vše"), "all"},
           {"CheckDinCplAll_Hint", Win1250("Negovat všechny vstupy: stavy L a H se prohodí"),
            "Negate all inputs: states L and H swap"},
           {"LabelDinMention", Win1250("Uvádět"), "Mention"},
           {"CheckDinMentionAll_Hint", Win1250("Uvádět všechny vstupy ve zprávě o stavu"),
            "Mention all inputs in the state message"},
           {"SheetDOuts", Win1250("Logické výstupy"), "Logical Outputs"},
           {"LabelDoutName", Win1250("Jméno"), "Name"},
           {"LabelDoutStateL", "Povel L", "Command L"},
           {"LabelDoutStateH", "Povel H", "Command H"},
           {"LabelDoutImpuls", "Povel pro impuls", "Pulse command"},
           {"LabelDoutAllNegMent", Win1250("vše"), "all"},
           {"LabelPulseTime", Win1250("Délka impulsu"), "Pulse length"},
           {"LabelPulseTimeUnits", "s", "s"},
           {"LabelDoutNegate", "Neg.", "Neg."},
           {"CheckDoutCplAll_Hint", Win1250("Negovat všechny výstupy: jejich úroveň se obrátí"),
            "Negate all outputs: their levels are inverted"},
           {"LabelDoutMention", Win1250("Uvádět"), "Mention"},
           {"CheckDoutMentionAll_Hint", Win1250("Uvádět všechny výstupy ve zprávě o stavu"),
            "Mention all outputs in the state message"},
           {"ReadEEPROM", Win1250("Načíst"), "Read"},
           {"WriteEEPROM", "Zapsat", "Write"},
           {"GroupMemoryInfo", Win1250(" Velikost paměti "), " Memory Size "},
           {"LabMemLenFree", Win1250("Volná:"), "Free:"},
           {"LabMemLenTotal", Win1250("Celková:"), "Total:"},
           {"LabMemLenCfg", Win1250("Nastavení:"), "Settings:"},
           {"GroupDeviceInfo", Win1250(" Informace o zařízení "), " Information on device "},
           {"LabDeviceType", "Typ:", "Type:"},
           {"LabVersion", "Verze:", "Version:"},
           {"MenuFile", "&Soubor", "&File"},
           {"MenuFileLoadAnyCfg", Win1250("&Načíst konfiguraci"), "&Load configuration"},
           {"MenuFileSaveBrCfg", Win1250("&Uložit konfiguraci"), "&Save configuration"},
           {"MenuSaveReport", Win1250("Uložit report (HTML)"), "Save report (HTML)"},
           {"MenuCompareUnit", Win1250("Porovnat s jednotkou"), "Compare with unit"},
           {"MenuFileExit", "&Konec", "E&xit"},
           {"ItemNastaveni", Win1250("&Nastavení"), "&Options"},
           {"MenuHelp", Win1250("Ná&pověda"), "&Help"},
           {"MenuAbout", "O aplikaci...", "About..."},
           {"BtnPrerusit", Win1250("Přerušit"), "Abort"},
           {"SheetAIns", Win1250("Analogové vstupy"), "Analog Inputs"},
           {"SheetDin815", "Vstupy 8-15", "Inputs 8-15"},
           {"VQelTerminal1_Form", Win1250("Terminál"), "Terminal"},
           {"VQelTerminal1_RGroupMode", Win1250("Režim"), "Mode"},
           {"VQelTerminal1_SendLinebutton", "Odeslat", "Send"},
           {"VQelTerminal1_SendLinebutton_Hint", Win1250("Odeslat s odřádkováním"),
            "Send with new line character"},
           {"VQelTerminal1_Clear", "Vymazat", "Clear"},
           {"VQelTerminal1_Clear_Hint", "Vymazat historii", "Clear history"},
           {"VQelTerminal1_SaveHistory", Win1250("Uložit do souboru..."), "Save to file..."},
           {"VQelTerminal1_BtnUndock", "Uvolnit okno", "Free window"},
           {"VQelTerminal1_BtnUndock_Hint", Win1250("Uvolnit okno terminálu"),
            "Free terminal's window"},
           {"VQelTerminal1_BtnDirect", Win1250("Přímo"), "Directly"},
           {"VQelTerminal1_BtnDirect_Hint", Win1250("Odeslat bez odřádkování"),
            "Send without new line character"},
           {"MenuHistory", Win1250("Historie..."), "History..."},
       }});
  // FormProgress holds only a window title and its cancel button. The key BtnCancel also appears
  // in FormOptions, FormReview and FormAnaIn, which works because each sits under its own section
  // header in the output.
  sections.push_back({"FormProgress",
                      {
                          {"FormProgress", Win1250("Přenos nastavení"), "Transferring settings"},
                          {"BtnCancel", Win1250("Přerušit"), "Cancel"},
                      }});
  // The _Count entries pass false as the fourth value, so BuildText writes them bare, as
  // RGroupExpLevel_Count=3, without going through QuoteLngValue. The numbered items that follow
  // each count match it. For example, RGroupTerminal_Count is "2", and exactly RGroupTerminal_0
  // and RGroupTerminal_1 follow.
  sections.push_back(
      {"FormOptions",
       {
           {"FormOptions", Win1250("Nastavení"), "Options"},
           {"LabelLanguage", "Jazyk:", "Language:"},
           {"RGroupExpLevel", Win1250("Ovládání"), "Operation"},
           {"RGroupExpLevel_Count", "3", "3", false},
           {"RGroupExpLevel_0", Win1250("Základní"), "Basic"},
           {"RGroupExpLevel_1", Win1250("Pokročilé"), "Advanced"},
           {"RGroupExpLevel_2", "Expert", "Expert"},
           {"RGroupTerminal", Win1250("Terminál"), "Terminal"},
           {"RGroupTerminal_Count", "2", "2", false},
           {"RGroupTerminal_0", Win1250("Skrýt"), "Hidden"},
           {"RGroupTerminal_1", "Zobrazit", "Shown"},
           {"CheckSpoilCRC", Win1250("Zapsat chybně CRC"), "Write bad CRC"},
           {"CheckCheckEEREAD", Win1250("Kontrolovat čtení"), "Verify Reads"},
           {"BtnCancel", "Storno", "Cancel"},
           {"BtnOK", "OK", "OK"},
           {"CheckReview", Win1250("Před zápisem ukázat změny"), "Review changes before writing"},
           {"CheckArchive", Win1250("Uchovávat archiv čtení a zápisů"),
            "Keep an archive of reads and writes"},
       }});
  // Unlike the counts in FormOptions, MemoAddress_Count and MemoContact_Count give no fourth
  // value, so they take BuiltinEntry's default quoted flag. Some English values, such as the
  // street line and the rights notice, also go through Win1250 because they keep the same
  // non-ASCII characters as the Czech ones.
  sections.push_back(
      {"FormAbout",
       {
           {"FormAbout", "O aplikaci ...", "About..."},
           {"LabelRights", Win1250("© Qel s.r.o. Všechna práva vyhrazena."),
            Win1250("© Qel s.r.o. All rights reserved.")},
           {"Version", "Verze", "Version"},
           {"BtnDone", Win1250("Zavřít"), "Close"},
           {"MemoAddress_Count", "4", "4"},
           {"MemoAddress_0", "Qel s.r.o.", "Qel s.r.o."},
           {"MemoAddress_1", Win1250("Technická 12"), Win1250("Technická 12")},
           {"MemoAddress_2", "616 00 Brno", "616 00 Brno"},
           {"MemoAddress_3", Win1250("Česká republika"), "Czech Republic"},
           {"MemoContact_Count", "2", "2"},
           {"MemoContact_0", Win1250("Technická podpora:"), "Technical support:"},
           {"MemoContact_1", Win1250("u dodavatele zařízení"), "from the supplier of the unit"},
       }});
  // FormCompare texts describe differences between the unit and the window. The arrow in
  // LabelCompare reads unit -> window in both languages, so the two files describe the same
  // direction.
  sections.push_back(
      {"FormCompare",
       {
           {"FormCompare", Win1250("Porovnání s jednotkou"), "Compare with unit"},
           {"LabelCompare", Win1250("Rozdíly proti jednotce: stránka, popis: jednotka -> okno"),
            "Differences from the unit: page, caption: unit -> window"},
           {"BtnClose", Win1250("Zavřít"), "Close"},
           {"NoDifferences", Win1250("Žádné rozdíly"), "No differences"},
       }});
  // Stations and OtherStation each hold two %s placeholders, in the same order in both languages,
  // so either text accepts the same two arguments. The English UnitInvalid adds a parenthesis that
  // the Czech text lacks, so the two columns are not always word-for-word equal.
  sections.push_back(
      {"FormReview",
       {
           {"FormReview", Win1250("Kontrola před zápisem"), "Review before writing"},
           {"LabelChanges", Win1250("Zápis změní: stránka, popis: jednotka -> nově"),
            "The write changes: page, caption: unit -> new"},
           {"BtnWrite", "Zapsat", "Write"},
           {"BtnCancel", "Storno", "Cancel"},
           {"Stations", Win1250("Jednotka: '%s'     Okno: '%s'"), "Unit: '%s'     Window: '%s'"},
           {"UnitInvalid",
            Win1250("Jednotka nemá platnou konfiguraci; zapíše se celá konfigurace okna."),
            "The unit holds no valid configuration (erased, or a write was interrupted); the "
            "window's whole configuration is written."},
           {"OtherStation", Win1250("Jednotka má stanici '%s'; chystáte se zapsat '%s'."),
            "The unit holds station '%s'; you are about to write '%s'."},
           {"NoChanges", Win1250("Zápis nic nezmění"), "The write changes nothing"},
           {"Yes", "Ano", "Yes"},
           {"No", "Ne", "No"},
           {"Mixed", Win1250("různě"), "mixed"},
           {"Empty", Win1250("(prázdné)"), "(empty)"},
       }});
  // FormHistory keys starting with Op and Result name operations (read, write, backup) and
  // outcomes (ok, failed). LabelColumns lists six column names in the same order in both
  // languages.
  sections.push_back(
      {"FormHistory",
       {
           {"FormHistory", Win1250("Historie čtení a zápisů"), "History of reads and writes"},
           {"LabelStation", "Stanice:", "Station:"},
           {"LabelColumns", Win1250("Čas, stanice, operace, výsledek, typ, firmware"),
            "Time, station, operation, result, type, firmware"},
           {"BtnCompare", Win1250("Porovnat s oknem"), "Compare with window"},
           {"BtnLoad", Win1250("Načíst do okna"), "Load into window"},
           {"BtnSave", Win1250("Uložit jako .eep"), "Save as .eep"},
           {"BtnWrite", Win1250("Zapsat do jednotky"), "Write to unit"},
           {"BtnClose", Win1250("Zavřít"), "Close"},
           {"SaveDialog", Win1250("Uložit záznam archivu"), "Save archive entry"},
           {"SaveDialog_Filter_0", Win1250("Konfigurace zařízení (*.eep)"),
            "Device configuration (*.eep)"},
           {"OpRead", Win1250("čtení"), "read"},
           {"OpWrite", Win1250("zápis"), "write"},
           {"OpBackup", Win1250("záloha"), "backup"},
           {"ResultOk", "ok", "ok"},
           {"ResultFailed", "chyba", "failed"},
           {"EntryTitle", Win1250("záznam archivu"), "archive entry"},
           {"NoConfig", Win1250("Záznam nemá konfiguraci"), "The entry holds no configuration"},
           {"CompareLegend",
            Win1250("Rozdíly proti záznamu archivu: stránka, popis: archiv -> okno"),
            "Differences from the archive entry: page, caption: archive -> window"},
       }});
  // ComboValueType_Count is unquoted like the FormOptions counts and is followed by exactly three
  // items, _0 to _2. The Send labels and Level and Hysteresis labels appear once per group (LM and
  // MH) under different keys, because each key names a separate control even when the texts are
  // equal.
  sections.push_back({"FormAnaIn",
                      {
                          {"FormAnaIn", Win1250("Analogový vstup"), "Analog input"},
                          {"LabelName", Win1250("Jméno"), "Name"},
                          {"LabelStates", "Stavy L, M, H", "States L, M, H"},
                          {"checkSendSt", Win1250("Uvádět stav"), "Include state"},
                          {"checkSendVa", Win1250("Uvádět hodnotu"), "Include value"},
                          {"checkCpl", "Invertovat", "Invert"},
                          {"ComboValueType_Count", "3", "3", false},
                          {"ComboValueType_0", "%", "%"},
                          {"ComboValueType_1", Win1250("°C"), Win1250("°C")},
                          {"ComboValueType_2", Win1250("Celé číslo (0-255)"), "Integer (0-255)"},
                          {"GroupLM", "L - M", "L - M"},
                          {"GroupLMLabelLevel", Win1250("Úroveň"), "Level"},
                          {"GroupLMLabelHyst", "Hystereze", "Hysteresis"},
                          {"GroupLMSendUp", Win1250("Posílat"), "Send"},
                          {"GroupLMSendDown", Win1250("Posílat"), "Send"},
                          {"GroupMH", "M - H", "M - H"},
                          {"GroupMHLabelLevel", Win1250("Úroveň"), "Level"},
                          {"GroupMHLabelHyst", "Hystereze", "Hysteresis"},
                          {"GroupMHSendUp", Win1250("Posílat"), "Send"},
                          {"GroupMHSendDown", Win1250("Posílat"), "Send"},
                          {"BtnOK", "OK", "OK"},
                          {"BtnCancel", "Storno", "Cancel"},
                      }});
  // Texts collects messages rather than control captions. Several values end in a blank, a comma
  // or a colon followed by a blank, in both languages, such as CannotCreateDir, DeviceNotXKX2 and
  // CannotKeepBackup; these endings are part of the stored value. The Fault messages state limits
  // (4 to 8 digits, 20 digits, 0 to 254) as wording only, and nothing in this code enforces them.
  sections.push_back(
      {"Texts",
       {
           {"CannotWriteCfg", "Nelze zapsat konfiguraci programu", "Cannot write configuration"},
           {"CannotSaveHistory", Win1250("Nelze uložit historii terminálu do souboru "),
            "Cannot save the terminal's history to file "},
           {"CannotCreateDir", Win1250("Nelze vytvořit adresář "), "Cannot create directory "},
           {"CannotSuffix", Win1250("Nelze zjistit příponu konfiguračního souboru "),
            "Cannot find suffix of configuration file "},
           {"CfgNotFound", Win1250("Nelze nalézt konfigurační soubor "),
            "Cannot find configuration file "},
           {"CannotReadCfg", Win1250("Chyba při čtení souboru "), "Error reading file "},
           {"ErrorReadingEep", Win1250("Chyba při interpretaci nastavení zařízení"),
            "Error interpreting device's memory"},
           {"CannotWriteEep", Win1250("Chyba při zápisu nastavení"),
            "Error writing device settings"},
           {"CfgChanged", Win1250("Konfigurace zařízení byla změněna. Chcete ji uložit do souboru"),
            "Device settings have been changed. Do you want them to be saved to "
            "file"},
           {"CannotSMSC", Win1250("Nenalezen soubor s konfigurací SMS center"),
            "Cannot find file containing SMS centres"},
           {"DeviceNotXKX2", Win1250("Je připojeno jiné zařízení než XKX2, "),
            "Connected device is not XKX2, "},
           {"DeviceVer1", Win1250("Verze zařízení"), "Device version"},
           {"DeviceVerHigh", Win1250("je vyšší než verze programu"),
            "is higher than application version"},
           {"DeviceVerLow", Win1250("je nižší než verze programu"),
            "is lower than application version"},
           {"DeviceBadProtokol", Win1250("Zařízení komunikuje nepodporovaným protokolem"),
            "The device uses unsupported communications protocol"},
           {"ConnectAnywayQ", Win1250("přejete si přesto připojit?"),
            "do you want to connect anyway?"},
           {"DeviceDead", Win1250("Zařízení přestalo komunikovat. Ověřte propojení a napájení."),
            "Device stopped responding. Check connection and power supply."},
           {"ProgressWriting", Win1250("Průběh zápisu"), "Write progress"},
           {"ProgressReading", Win1250("Průběh načítání"), "Read progress"},
           {"ConnectCancel", Win1250("Přerušit"), "Cancel"},
           {"ConnectDo", Win1250("Připojit"), "Connect"},
           {"ConnectBreak", Win1250("Rozpojit"), "Force disc."},
           {"ConnectDis", "Odpojit", "Disconnect"},
           {"ConfigLong", Win1250("Nastavení se nevejde do paměti zařízení!"),
            "Device memory is too small for required settings!"},
           {"CommPortBlocked", Win1250("Port blokován"), "Port blocked"},
           {"CommPortFreed", Win1250("Port uvolněn"), "Port freed"},
           {"CommPortNoResp", Win1250("Není odpověď"), "No response"},
           {"CommPortOK", Win1250("Připojeno"), "Connected"},
           {"CommPortDisconnect", "Odpojit", "Disconnect"},
           {"CommPortConnect", Win1250("Připojit"), "Connect"},
           {"Simulated", Win1250("simulovaná jednotka"), "simulated unit"},
           {"EepWriteOK", Win1250("Zařízení bylo úspěšně naprogramováno"),
            "Device has been programmed successfully"},
           {"EepWriteFail", Win1250("Během programování zařízení došlo k chybě"),
            "The was an error programming the device"},
           {"EepWriteBreak", Win1250("Programování zařízení bylo přerušeno"),
            "The programming of the device has been interrupted"},
           {"EepReadOK", Win1250("Nastavení zařízení bylo načteno"),
            "Settings of the device have been read successfully"},
           {"EepReadFail", Win1250("Během čtení nastavení zařízení došlo k chybě"),
            "The was an error reading settings"},
           {"EepReadBreak", Win1250("Čtení nastavení zařízení bylo přerušeno"),
            "Reading of settings has been interrupted"},
           {"FaultPIN", Win1250("PIN je prázdný nebo 4 až 8 číslic"),
            "a PIN is empty or 4 to 8 digits"},
           {"FaultNumberLong", Win1250("číslo má víc než 20 číslic"),
            "the number has more than 20 digits"},
           {"FaultNumberType", Win1250("za čárkou smí být jen typ čísla od 0 do 254"),
            "after the comma only a type of number from 0 to 254 may follow"},
           {"FaultNumberChar",
            Win1250("v čísle smí být jen +, číslice, *, # a mezery, -, (, ), ., /"),
            "a number holds only +, digits, *, # and spaces, -, (, ), ., /"},
           {"NoValidConfig",
            Win1250("Jednotka nemá platnou konfiguraci. Nápravou je zapsat do ní konfiguraci."),
            "The unit holds no valid configuration (it is erased, or a write was interrupted). "
            "Writing a configuration to it is the remedy."},
           {"WriteIncomplete",
            Win1250("Jednotka teď má neúplnou konfiguraci. Nový zápis ji obnoví."),
            "The unit now holds an incomplete configuration. Writing again restores it."},
           {"InvalidFields", Win1250("Tyto údaje nelze uložit tak, jak jsou napsané. Opravte je:"),
            "These fields cannot be stored as they are written. Correct them:"},
           {"CannotKeepBackup", Win1250("Nelze uložit zálohu obsahu jednotky, nic se nezapíše: "),
            "Cannot keep a backup of what the unit holds; nothing is written: "},
           {"ReadFromUnit", Win1250("načteno z jednotky"), "read from the unit"},
           // Damaged configurations, stopped transfers, unreadable files and options.
           {"ConfigDamaged",
            Win1250("Nastavení může být poškozené nebo neúplné (kontrolní součet nesouhlasí)."),
            "The configuration may be damaged or incomplete (its checksum does not match)."},
           {"ConfigDamagedCause",
            Win1250("Obvyklou příčinou je přerušený zápis; nápravou je zapsat nastavení znovu."),
            "A write that was cut off is the usual cause; writing a configuration again mends it."},
           {"ConfigBadCrc",
            Win1250("Součet je záměrně chybný (\"Zapsat chybně CRC\"); jednotka ho odmítne."),
            "The checksum is wrong on purpose (\"Write bad CRC\"): the unit will refuse it."},
           {"OptionsUnreadable",
            Win1250("Soubor voleb programu nelze číst; ponechá se a změny voleb se neuloží: "),
            "The program's options file cannot be read; it is kept as it is and changes of "
            "options are not stored in this run: "},
           {"ArchiveBusy",
            Win1250("Archiv čtení a zápisů drží jiný program; tato operace nebyla archivována."),
            "Another program holds the archive of reads and writes; this operation was not "
            "archived."},
           {"ArchiveUnwritable",
            Win1250("Do archivu čtení a zápisů nelze zapisovat, operace se nearchivují: "),
            "The archive of reads and writes cannot be written, operations are not archived: "},
           {"ArchiveRenamed",
            Win1250("Archiv čtení a zápisů byl poškozen; byl přejmenován a založen nový: "),
            "The archive of reads and writes was damaged; it was renamed and a new one "
            "started: "},
       }});
  // Report values go into the HTML listing, so Empty and NotSent carry <em> tags directly in the
  // value. True and False become Ano and Ne in Czech but keep the English words in the English
  // file.
  sections.push_back(
      {"Report",
       {
           {"True", "Ano", "True"},
           {"False", "Ne", "False"},
           {"StationSetting1", Win1250("Nastavení stanice "), "Settings of Station "},
           {"StationSetting2", " z programu ", " from Application "},
           {"ListingOfDevice", Win1250("Výpis nastavení zařízení KX2"), "Listing of device KX2"},
           {"TimeStamp", Win1250("Časová známka"), "Time stamp"},
           {"GeneratedBy", Win1250("Tento výpis byl generován programem"),
            "This listing was generated by application"},
           {"Chapter", "Kapitola", "Chapter"},
           {"Empty", Win1250("<em>prázdné</em>"), "<em>empty</em>"},
           {"NotSent", Win1250("<em>neposílá se</em>"), "<em>not sent</em>"},
           {"Days", "(dny)", "(days)"},
           {"Summary", Win1250("Shrnutí"), "Summary"},
           {"MemoryUsed", Win1250("Velikost nastavení"), "Size of setting"},
           {"EndOfListing", Win1250("Konec výpisu"), "End of Listing"},
       }});
  // EEPROM holds per-item hints, each with exactly one %d for the item number in both languages.
  // For example, HintAcceptSMSfrom filled with 3 reads "Take SMS commands from number T3". In the
  // Czech file this section's header gets two trailing blanks, as handled in BuildText.
  sections.push_back(
      {"EEPROM",
       {
           {"HintAcceptSMSfrom", Win1250("Přijímat povely SMS z čísla T%d"),
            "Take SMS commands from number T%d"},
           {"HintEventsTo", Win1250("Posílat události (zprávy vstupů a napájení) na číslo T%d"),
            "Send events (input and power messages) to number T%d"},
           {"HintDigInLH", Win1250("Poslat zprávu, když vstup %d přejde z L do H"),
            "Send a message when input %d goes from L to H"},
           {"HintDigInHL", Win1250("Poslat zprávu, když vstup %d přejde z H do L"),
            "Send a message when input %d goes from H to L"},
           {"HintDigInCpl", Win1250("Negovat vstup %d: stavy L a H se prohodí"),
            "Negate input %d: states L and H swap"},
           {"HintDigInMent", Win1250("Uvádět vstup %d ve zprávě o stavu"),
            "Mention input %d in the state message"},
           {"HintDigOutCpl", Win1250("Negovat výstup %d: jeho úroveň se obrátí"),
            "Negate output %d: its level is inverted"},
           {"HintDigOutMent", Win1250("Uvádět výstup %d ve zprávě o stavu"),
            "Mention output %d in the state message"},
       }});
  // AppendHelpTexts receives the vector after the twelve sections above are in place. Whatever it
  // adds is rendered by the same BuildText loop as the rest, for both languages.
  AppendHelpTexts(sections);
  // Returned by value. Sections keeps the result in its static, and that stored list is the one
  // the rest of this code reads.
  return sections;
}

// Returns one list shared by both languages. The function-local static is initialized on the first
// call only, and C++ runs that initialization once even when several threads call concurrently, so
// BuildSections runs a single time per process.
const std::vector<Section>& Sections() {
  // The static lives until the program ends, so BuildText can loop over the returned reference
  // without copying any section.
  static const std::vector<Section> sections = BuildSections();
  return sections;
}

// Renders one language. For each section in order it writes an empty line (except before the first
// section), then the header, then one key=value line per entry. In English the output starts with
// "[General]" and a FileName line, and the second section begins with an empty line followed by
// "[FormMain]".
std::string BuildText(bool czech) {
  // Lines collects the output one line at a time. An element added by emplace_back is empty and
  // becomes the blank line between sections.
  Lines lines;
  for (const Section& section : Sections()) {
    // Checking whether lines is empty puts a blank line before every header except the first, so
    // the output never starts with a blank line.
    if (!lines.empty()) lines.emplace_back();
    // The header is the section name inside square brackets, for example "[FormAbout]". The EEPROM
    // exception below changes only the Czech header and never the English one.
    std::string header = "[" + section.name + "]";
    // The Czech file has always carried two blanks after this header. Being no header, the
    // section's Czech texts are never found, and the callers' defaults (the same texts) show.
    if (czech && section.name == "EEPROM") header += "  ";
    // After the possible blanks, the Czech EEPROM header is "[EEPROM]  " while the English one
    // stays "[EEPROM]".
    lines.push_back(header);
    // Entries are emitted in the order BuildSections lists them, so a section with no entries
    // would produce its header alone.
    for (const Entry& entry : section.entries) {
      // Selects the column per entry. Entries whose Czech and English texts are equal, such as
      // "OK" or "PIN", still appear in both files.
      const std::string& text = czech ? entry.czech : entry.english;
      // The quoted flag decides whether the value goes through QuoteLngValue. Entries marked
      // false, the _Count numbers, are written exactly as they stand. The key is joined to the
      // value by a bare '=' with no blanks around it.
      lines.push_back(entry.key + "=" + (entry.quoted ? QuoteLngValue(text) : text));
    }
  }
  // The accumulated lines, headers, entries and blanks, become a single string through JoinLines.
  return JoinLines(lines);
}

}  // namespace

// Builds the Czech file text on the first call and keeps it in a static. Each later call returns a
// copy, since the return type is std::string by value.
std::string BuiltinCzechText() {
  // BuildText(true) runs only once, when this static is first initialized.
  static const std::string text = BuildText(true);
  return text;
}

// Works like the Czech getter but uses the English column. The two statics are independent, so
// asking for one language never renders the other, though both read the one list from Sections.
std::string BuiltinEnglishText() {
  // BuildText(false) runs only on the first call. Later calls copy the cached string.
  static const std::string text = BuildText(false);
  return text;
}

// Returns both rendered files, Czech at index 0 and English at index 1. Each call copies both
// strings out of their caches, so callers may change the returned vector freely.
std::vector<std::string> BuiltinLanguageTexts() {
  return {BuiltinCzechText(), BuiltinEnglishText()};
}

}  // namespace lang
