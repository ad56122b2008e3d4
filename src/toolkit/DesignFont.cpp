#include "DesignFont.h"

#include <QStringList>

QFont DesignFont(int pixelHeight) {
    // The designed face first, then faces of close width: Arial's metrics fit best, while
    // DejaVu Sans runs wider and would clip " Green" in its 42-pixel label, so it is not among
    // them. A family list is matched against the installed faces in memory; a lone missing
    // family sent fontconfig on a fallback search that cost milliseconds of start-up.
    QFont font;
    font.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"),
                      QStringLiteral("Arimo"), QStringLiteral("Arial"), QStringLiteral("Helvetica"),
                      QStringLiteral("Nimbus Sans")});
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixelHeight);
    font.setWeight(QFont::Normal);
    return font;
}
