// The picture layer on its own, linked with nothing but the page below it: a
// drawing's bytes read into a picture, written in every format and read back.
// It building at all is the test that the layer stands alone.
#include <cstdio>
#include <string>

#include "picture/board_codes.h"
#include "picture/formats.h"
#include "picture/reader.h"

int main() {
  using namespace kelip;
  const std::string art = "\x1b[0;1;34mBlue\x1b[0m and grey\r\n\x1b[30;5H\x1b[41mbelow\x1b[0m\r\n";
  const PictureRead read = ReadPicture(art);
  int failures = 0;
  if (read.picture.rows() != 30 || read.picture.Char(30, 5) != 'b' || read.format != DrawingFormat::Ansi) {
    std::puts("the Ansi bytes did not read as a picture of 30 rows");
    ++failures;
  }
  for (const DrawingFormat format : {DrawingFormat::Ansi, DrawingFormat::Heart, DrawingFormat::Pipe,
                                     DrawingFormat::CtrlA, DrawingFormat::PCBoard}) {
    const std::string bytes = PictureFileBytes(read.picture, format, kDrawingRows, kColumns);
    PictureRead back = ReadPicture(bytes);
    if (format >= DrawingFormat::Pipe) {
      const BoardCodes* codes = BoardCodesOf(format);
      back = ReadBoardCodePicture(*codes, bytes, 7);
    }
    for (int r = 1; r <= kDrawingRows; ++r) {
      for (int c = 1; c <= kColumns; ++c) {
        if (back.picture.Char(r, c) != read.picture.Char(r, c) || back.picture.Attr(r, c) != read.picture.Attr(r, c)) {
          std::printf("format %d: row %d column %d did not come back\n", static_cast<int>(format), r, c);
          ++failures;
          r = kDrawingRows;
          break;
        }
      }
    }
  }
  return failures == 0 ? 0 : 1;
}
