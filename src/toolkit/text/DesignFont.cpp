#include "DesignFont.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QString>
#include <QStringList>

#include <cmath>
#include <map>

namespace {

// The designed face first, then faces of close width: Arial's metrics fit best.
const char* const kFamilies[] = {"MS Sans Serif", "Liberation Sans", "Arimo",
                                 "Arial",         "Helvetica",       "Nimbus Sans"};

// Chosen once. A font asked for by a missing family, alone or first in a list, sends fontconfig
// on a fallback search each time a font is resolved; that cost milliseconds of start-up. The
// choice is among the families installed, each looked up by its name alone: hasFamily() resolves
// a name as an alias through fontconfig first, and families() fills in every installed family;
// either cost more than the rest of the window's set-up.
const QString& Family() {
    static const QString family = [] {
        for (const char* name : kFamilies)
            if (!QFontDatabase::styles(QString::fromLatin1(name)).isEmpty())
                return QString::fromLatin1(name);
        // None of them: the desktop's own sans serif, narrowed below where it runs wider.
        return QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
    }();
    return family;
}

// The widest caption for its control, " Green" in a label 42 pixels wide at 13 pixels, with a
// pixel to spare on either side.
constexpr double kWidestCaptionShare = 40.0 / 42.0;
constexpr int kDesignWidth = 42;
constexpr int kDesignHeight = 13;

// How far a face must be narrowed for the widest caption to fit: 100 where it fits as it is.
// A face such as DejaVu Sans runs about a tenth wider than the design's.
int StretchToFit(const QFont& font, int pixelHeight) {
    static std::map<int, int> stretches;
    const auto known = stretches.find(pixelHeight);
    if (known != stretches.end())
        return known->second;
    const double room = kDesignWidth * kWidestCaptionShare * pixelHeight / kDesignHeight;
    const double needed = QFontMetricsF(font).horizontalAdvance(QStringLiteral(" Green"));
    const int stretch = needed <= room ? 100 : static_cast<int>(std::floor(100 * room / needed));
    stretches.emplace(pixelHeight, stretch);
    return stretch;
}

} // namespace

QFont DesignFont(int pixelHeight) {
    QFont font(Family());
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixelHeight);
    font.setWeight(QFont::Normal);
    const int stretch = StretchToFit(font, pixelHeight);
    if (stretch != 100)
        font.setStretch(stretch);
    return font;
}
