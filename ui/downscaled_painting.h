#pragma once

// Painting at device pixel ratios below 1.

class QApplication;

namespace drevalo {

// Below a device pixel ratio of 1 (QT_SCALE_FACTOR=0.5, say) Qt lays widgets out at the smaller
// size, but Qt 6.4 paints them unscaled (its QPainter never maps below one device pixel per
// logical pixel), so the window would come out cropped, with blank buttons and clipped text;
// Qt 6.8 scales the painter, but draws text hinted at the tiny size, digits hard to tell apart.
// Where some screen is below 1, every widget's painting is rendered at its logical size and
// drawn smoothly scaled down into its place, whatever part of the scaling the painter is seen
// to make itself, so both releases show the same pixels. At 1 and above nothing is installed
// and painting is Qt's own.
void InstallDownscaledPainting(QApplication& app);

} // namespace drevalo
