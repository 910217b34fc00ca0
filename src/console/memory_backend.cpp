/*
 * Plays a queue of scripted steps back as keyboard input and records what the console shows, plays
 * or runs. A step with a key yields it once; a keyless step stands for polls that find nothing.
 */
#include "console/memory_backend.h"

#include "console/console.h"

namespace kelip {

void MemoryBackend::AddKeys(std::initializer_list<KeyCode> keys) {
  for (const KeyCode& key : keys) AddKey(key);
}

void MemoryBackend::Type(std::string_view text) {
  for (char c : text) AddKey(KeyCode::Char(static_cast<std::uint8_t>(c)));
}

std::size_t MemoryBackend::KeysLeft() const {
  std::size_t n = 0;
  for (const Step& step : script_) n += step.key.empty() ? 0 : 1;
  return n;
}

void MemoryBackend::Present(const PageImage& page, const CursorState& cursor) {
  ++presents;
  lastPresented = page;
  lastCursor = cursor;
  if (onPresent) onPresent(page);
}

KeyCode MemoryBackend::PollKey() {
  ++polls;
  if (script_.empty()) throw SessionEnd{};
  Step& step = script_.front();
  // AddIdlePolls(2) answers two polls with an empty key and is then gone; a count of 0 still costs
  // one poll, as the step is removed only once it has answered.
  if (step.key.empty()) {
    if (--step.idlePolls <= 0) script_.pop_front();
    return {};
  }
  const KeyCode key = step.key;
  script_.pop_front();
  return key;
}

// Idle steps are skipped whole, since a wait returns only with a key or by SessionEnd.
KeyCode MemoryBackend::WaitKey() {
  while (!script_.empty() && script_.front().key.empty()) script_.pop_front();
  if (script_.empty()) throw SessionEnd{};
  const KeyCode key = script_.front().key;
  script_.pop_front();
  return key;
}

void MemoryBackend::WaitForKey(double seconds) { pauses.push_back(seconds); }

int MemoryBackend::RunShell(const std::string& command, const PageImage&, const CursorState&) {
  shellCommands.push_back(command);
  if (onShell) onShell(command);
  return shellStatus;
}

void MemoryBackend::EndSession(const PageImage& page, const CursorState& cursor) {
  sessionEnded = true;
  endPage = page;
  endCursor = cursor;
}

}  // namespace kelip
