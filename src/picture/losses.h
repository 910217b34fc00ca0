#pragma once
// What a picture loses when it is saved in a format: colours the format
// cannot carry, and bytes of the drawing that the format reads back as codes
// or line ends. The save dialog asks about them and the command line tells
// them; each format says here what it cannot hold.

#include <cstdint>
#include <string>

#include "picture/drawing_format.h"
#include "picture/picture.h"

namespace kelip {

struct Losses {
  int coloursLost = 0;       // Cells whose colour does not come back when the file is read
  int bytesReadAsCodes = 0;  // Cells holding a byte the format reads as a code or a line end

  friend bool operator==(const Losses&, const Losses&) = default;
};

// Whether a character byte of a saved picture reads back as something else
// than its Cell in the format.
bool ReadAsCode(DrawingFormat format, std::uint8_t character);

// What saving rows 1 to `rows` and columns 1 to `columns` of the picture in
// the format loses. Colours are found by reading the saved bytes back with
// ReadPicture, so a format is counted right once the reader reads it; the
// bytes it reads as codes are ReadAsCode's case for it.
Losses LossesIn(const Picture& picture, DrawingFormat format, int rows, int columns);

// Whether the save dialog has something to ask about. In Ascii the colours
// are the Ascii warning's business.
bool AsksAbout(const Losses& losses, DrawingFormat format);

// The save dialog's question, at most 80 columns: "  14 cells lose their
// colour in Heart, 2 cells hold bytes Heart reads as codes - Save anyway?
// [y/N]". Empty when AsksAbout is false.
std::string LossQuestion(const Losses& losses, DrawingFormat format);

// The losses as lines for the command line, one per kind, without the file
// name: "14 cells lose their colour in Heart". None when nothing is lost.
std::string ColoursLostText(const Losses& losses, DrawingFormat format);
std::string BytesReadAsCodesText(const Losses& losses, DrawingFormat format);

}  // namespace kelip
