#include "PeerOutcome.h"

#include <QFile>
#include <QMimeData>
#include <QUrl>

PeerData PeerDataOf(const QMimeData* data, bool textOnly) {
    PeerData peer;
    if (!data || data->formats().isEmpty())
        return peer;
    // A file manager's drag: the files it names, as `korvena FILE` takes them.
    if (!textOnly && data->hasUrls()) {
        for (const QUrl& url : data->urls())
            if (url.isLocalFile())
                peer.files.push_back(QFile::encodeName(url.toLocalFile()).toStdString());
        if (!peer.files.empty()) {
            peer.outcome = PeerData::Outcome::Files;
            return peer;
        }
    }
    if (!textOnly && data->hasColor()) {
        peer.color = qvariant_cast<QColor>(data->colorData());
        if (peer.color.isValid()) {
            peer.outcome = PeerData::Outcome::Color;
            return peer;
        }
    }
    peer.text = data->text();
    peer.outcome = peer.text.isEmpty() ? PeerData::Outcome::NoText : PeerData::Outcome::Text;
    return peer;
}

QString TransferProblem(PeerData::Outcome outcome, bool clipboard) {
    using O = PeerData::Outcome;
    switch (outcome) {
    case O::Nothing:
        return clipboard ? QStringLiteral("The clipboard is empty.")
                         : QStringLiteral("The dragged data did not arrive.");
    case O::NoText:
        return clipboard ? QStringLiteral("The clipboard holds no text and no color.")
                         : QStringLiteral("The dragged data holds no text and no color.");
    case O::NoAnswer:
        return clipboard ? QStringLiteral("The clipboard's owner did not answer.")
                         : QStringLiteral("The dragged data did not arrive.");
    case O::Cut:
        return clipboard
                   ? QStringLiteral("The clipboard's owner stopped before all of its text came.")
                   : QStringLiteral("The dragged data stopped before all of it came.");
    case O::TooLarge:
        return clipboard ? QStringLiteral("The clipboard holds far too much text to be a color.")
                         : QStringLiteral("The dragged text is far too long to be a color.");
    case O::Color:
    case O::Text:
    case O::Files:
        break;
    }
    return QString();
}
