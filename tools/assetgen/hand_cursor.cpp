// The link cursor: a pointing hand.

#include "tools/assetgen/artwork.h"

#include "tools/assetgen/painting.h"

namespace drevalo::assetgen {

// Draws the pointing hand from a character map, one character per pixel, into the top left of a 32
// x 32 image. Row and column in the map are the pixel's y and x, so the fingertip's place in the
// drawing must agree with the hotspot the caller gives to the cursor encoder.
QImage PaintHandCursor() {
    // X = black outline, o = white, . = transparent. Fingertip at (5, 0).
    static const char* const rows[] = {
        "....XXX............", "...XoooX...........", "...XoooX...........",  "...XoooX...........",
        "...XoooX...........", "...XoooXXXX........", "...XoooXoooXXXX....",  "...XoooXoooXoooXXX.",
        "...XoooXoooXoooXooX", ".XXXoooXoooXoooXooX", "XooXoooooooooooooooX", "XoooooooooooooooooX",
        "XoooooooooooooooooX", ".XooooooooooooooooX", ".XooooooooooooooooX",  "..XoooooooooooooooX",
        "..XooooooooooooooX.", "...XoooooooooooooX.", "...XoooooooooooooX.",  "....XoooooooooooX..",
        "....XoooooooooooX..", "....XXXXXXXXXXXXX..",
    };
    // Starts transparent, so dots and the area beyond the map need no writing.
    QImage img = NewImage(32, 32);
    int y = 0;
    for (const char* row : rows) {
        // Stops at the string's end or at column 32, whichever comes first; rows have no such
        // bound, so the map may hold 32 at most.
        for (int x = 0; row[x] != '\0' && x < 32; ++x) {
            if (row[x] == 'X')
                img.setPixel(x, y, qRgba(0, 0, 0, 255));
            if (row[x] == 'o')
                img.setPixel(x, y, qRgba(255, 255, 255, 255));
        }
        ++y;
    }
    return img;
}

} // namespace drevalo::assetgen
