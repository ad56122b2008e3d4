/*
 * Masks each direct child by subtracting later siblings' rectangles from its own, using the
 * geometry at the time of the call.
 */
#include "Overlaps.h"

#include <QRegion>
#include <QWidget>

void ClipCoveredControls(QWidget& parent) {
    // Children are listed bottom to top.
    const QList<QWidget*> children = parent.findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    for (qsizetype i = 0; i < children.size(); ++i) {
        QWidget* control = children[i];
        QRegion visible(control->geometry());
        // Tests isHidden(), not isVisible(): children of a parent not yet shown still count as
        // covering.
        for (qsizetype j = i + 1; j < children.size(); ++j)
            if (!children[j]->isHidden())
                visible -= children[j]->geometry();
        // Masks use the control's own coordinates, hence the shift.
        if (visible != QRegion(control->geometry()))
            control->setMask(visible.translated(-control->pos()));
    }
}
