/*
 * Frames commands for the owning module and ends failed exchanges: it resends while tries remain,
 * then reports the dead unit and fails.
 */
#include "protocol/VGeneralCommScript.h"

#include <cstring>

#include "base/Cp1250.h"
#include "base/LangText.h"
#include "protocol/VUniModule.h"
#include "protocol/WireFormat.h"
#include "ui/EventLoop.h"

void VGeneralCommScript::OnFinished() {
  module_.Refresh();
}

// The frame is the code, the data, a checksum over code and data, then FrameEnd. A count of 0
// gives 3 bytes, and MaxData (261) fills MaxFrame (264) exactly.
bool VGeneralCommScript::SendCommand(uint8_t code, const uint8_t* data, int count) {
  if (count < 0 || count > MaxData || (count > 0 && data == nullptr)) return false;
  uint8_t frame[MaxFrame];
  frame[0] = code;
  if (count > 0) std::memcpy(frame + 1, data, static_cast<size_t>(count));
  frame[count + 1] = wire::Checksum(frame, static_cast<size_t>(count) + 1);
  frame[count + 2] = wire::FrameEnd;
  return module_.Send(frame, count + 3);
}

std::string VGeneralCommScript::WriteIncompleteText() {
  return GetLangText("Texts", "WriteIncomplete",
                     Win1250("Jednotka teď má neúplnou konfiguraci. Nový zápis ji obnoví."));
}

void VGeneralCommScript::ShowDeviceDead() {
  std::string text =
      GetLangText("Texts", "DeviceDead",
                  Win1250("Zařízení přestalo komunikovat. Ověřte propojení a napájení."));
  // A write cut off after its first block leaves the unit without a usable configuration; the
  // user has to hear that, and that writing again puts it right.
  if (module_.writeIncomplete) text += "\n" + WriteIncompleteText();
  // Cleared once reported, so a later failure does not repeat the incomplete-write notice.
  module_.writeIncomplete = false;
  module_.ShowMessage(text, ui::MB_OK | ui::MB_ICONERROR);
}

void VGeneralCommScript::RetryOrGiveUp(int32_t& retries, int32_t& next) {
  // The count drops before the test: starting at 4 allows three restarts, and the fourth failure
  // gives up; 1 or less gives up at once.
  if (--retries > 0) {
    next = ScriptRestartTimer;
    return;
  }
  ShowDeviceDead();
  next = ScriptFailed;
}
