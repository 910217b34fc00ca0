#pragma once
// The in-memory backend: keys come from a script, and everything the program
// asks of the screen, the speaker, the keyboard and the shell is recorded.

#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "page/backend.h"

namespace kelip {

struct ToneRecord {
  int hertz;
  double ticks;
  friend bool operator==(const ToneRecord&, const ToneRecord&) = default;
};

struct KeyRepeatRecord {
  int delayCode;
  int rateCode;
  friend bool operator==(const KeyRepeatRecord&, const KeyRepeatRecord&) = default;
};

class MemoryBackend : public ConsoleBackend {
 public:
  // The script: keys, and polls that find no key. When it has run out, the
  // next key request throws SessionEnd, which ends the run.
  void AddKey(KeyCode key) { script_.push_back({key, 0}); }
  void AddKeys(std::initializer_list<KeyCode> keys);
  void Type(std::string_view text);  // one one-byte KeyCode per byte
  void AddIdlePolls(int count) { script_.push_back({KeyCode{}, count}); }
  std::size_t KeysLeft() const;

  void Present(const PageImage& page, const CursorState& cursor) override;
  KeyCode PollKey() override;
  KeyCode WaitKey() override;
  void WaitForKey(double seconds) override;
  void Tone(int hertz, double ticks) override { tones.push_back({hertz, ticks}); }
  void SetKeyRepeat(int delayCode, int rateCode) override { keyRepeats.push_back({delayCode, rateCode}); }
  int RunShell(const std::string& command, const PageImage& page, const CursorState& cursor) override;
  void EndSession(const PageImage& page, const CursorState& cursor) override;
  bool IsColour() const override { return colour; }
  bool InputWaiting() override { return keysTypedAhead && !script_.empty() && !script_.front().key.empty(); }
  void CursorShapeSet(const CursorState& cursor) override { cursorShapes.push_back(cursor); }
  void SetIceColours(bool ice) override { iceColours = ice; }

  // What the program did.
  std::vector<ToneRecord> tones;
  std::vector<KeyRepeatRecord> keyRepeats;
  std::vector<CursorState> cursorShapes;
  bool iceColours = false;  // as the console last set it
  std::vector<std::string> shellCommands;
  std::vector<double> pauses;
  int presents = 0;
  int polls = 0;
  PageImage lastPresented{};
  CursorState lastCursor{};
  bool sessionEnded = false;
  PageImage endPage{};
  CursorState endCursor{};

  // How the world answers.
  bool colour = true;
  // The script's keys count as already waiting (typed ahead, pasted) while
  // the next step is a key.
  bool keysTypedAhead = false;
  int shellStatus = 0;
  std::function<void(const std::string&)> onShell;
  std::function<void(const PageImage&)> onPresent;  // each page as it is shown

 private:
  struct Step {
    KeyCode key;
    int idlePolls;
  };
  std::deque<Step> script_;
};

}  // namespace kelip
