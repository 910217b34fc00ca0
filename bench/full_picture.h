#pragma once
// The full-picture frames of the benchmarks: a picture with colour in every
// cell, the whole-picture commands over it, and the dialogs opened and left
// over it or over an empty picture. Shared by the bytes rows and the
// instruction rows, so that both measure the same frames.

#include <string>
#include <vector>

#include "session.h"

namespace kelip::bench {

// A full picture of drawing rows in many colours, with the status line of
// statusFrom below it.
PageImage FullPicture(const PageImage& statusFrom);
// A whole-screen text in black on green, as the help screen is.
PageImage TextScreen();

// One frame of a list, named for its row (the first, unnamed, sets the
// screen up).
struct NamedFrame {
  std::string what;
  Frame frame;
};
// Each whole-picture command once on the picture: the picture first, then
// the scrolls, a row deleted and put back, a whole-screen dialog and the
// picture back after it.
std::vector<NamedFrame> WholePictureCommands(const PageImage& picture);

// The dialogs opened and left on a fresh editor.
struct Dialog {
  std::string what;
  std::vector<KeyCode> open, leave;
};
const std::vector<Dialog>& Dialogs();
// The frames of opening the dialog (kind Dialog) and leaving it (kind
// Return) over the picture (an empty one when null); throws when the picture
// does not come back.
std::vector<Frame> DialogFrames(const Dialog& dialog, const PageImage* picture);

// Keys that open a question or a dialog and answer it, on a fresh editor
// over the full picture: each step's frames are a row of their own.
struct KeyStep {
  std::string what;  // empty: a key that only leads up to the next step
  std::vector<KeyCode> keys;
};
struct KeyScript {
  std::string what;
  std::vector<KeyStep> steps;
};
const std::vector<KeyScript>& KeyScripts();
// The frames of the script's steps (kind Dialog), each with the index of its
// step as its key; the frames of unnamed steps and before them have key -1.
std::vector<Frame> ScriptFrames(const KeyScript& script, const PageImage* picture);
// The frame that takes the title away, on a fresh editor: its key 0.
std::vector<Frame> TitleDismissalFrames();

}  // namespace kelip::bench
