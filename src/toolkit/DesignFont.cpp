#include "DesignFont.h"

#include <QStringList>

namespace {

const QString kFamily = QStringLiteral("MS Sans Serif");

void InstallSubstitutes() {
    static const bool installed = [] {
        // Arial's metrics are the closest common match; DejaVu Sans runs wider and would clip
        // " Green" in its 42-pixel label, so it comes last.
        QFont::insertSubstitutions(kFamily,
                                   {QStringLiteral("Liberation Sans"), QStringLiteral("Arimo"),
                                    QStringLiteral("Arial"), QStringLiteral("Helvetica"),
                                    QStringLiteral("Nimbus Sans")});
        return true;
    }();
    (void)installed;
}

} // namespace

QFont DesignFont(int pixelHeight) {
    InstallSubstitutes();
    QFont font(kFamily);
    font.setPixelSize(pixelHeight);
    font.setWeight(QFont::Normal);
    font.setStyleHint(QFont::SansSerif);
    return font;
}
