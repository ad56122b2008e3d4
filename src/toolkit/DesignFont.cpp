#include "DesignFont.h"

#include <QFontDatabase>
#include <QString>

namespace {

// The designed face first, then faces of close width: Arial's metrics fit best, while DejaVu
// Sans runs wider and would clip " Green" in its 42-pixel label, so it is not among them.
const char* const kFamilies[] = {"MS Sans Serif", "Liberation Sans", "Arimo",
                                 "Arial",         "Helvetica",       "Nimbus Sans"};

// Chosen once. A font asked for by a missing family, alone or first in a list, sends fontconfig
// on a fallback search each time a font is resolved; that cost milliseconds of start-up.
const QString& Family() {
    static const QString family = [] {
        for (const char* name : kFamilies)
            if (QFontDatabase::hasFamily(QString::fromLatin1(name)))
                return QString::fromLatin1(name);
        return QString();
    }();
    return family;
}

} // namespace

QFont DesignFont(int pixelHeight) {
    QFont font(Family());
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixelHeight);
    font.setWeight(QFont::Normal);
    return font;
}
