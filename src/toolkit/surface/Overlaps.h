// Qt repaints every sibling a dirty region touches, so a control partly covered by another
// drags that one into each of its repaints. Clipping each control to the part its upper
// siblings leave visible shows the same pixels and takes the same clicks, without that work.
#pragma once

class QWidget;

void ClipCoveredControls(QWidget& parent);
