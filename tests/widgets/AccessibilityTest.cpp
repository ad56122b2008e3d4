// What assistive technology reads of the window, through QAccessible.
#include "FormHarness.h"

#include <QAccessible>

class AccessibilityTest : public QObject {
    Q_OBJECT

    FormHarness h;

    static QString Name(QWidget* control) {
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(control);
        return a ? a->text(QAccessible::Name) : QString();
    }

private slots:
    void init() { h.Start(); }
    void cleanup() { h.Stop(); }

    void everyControlHasAName() {
        TForm1& f = *h.form;
        for (QWidget* control : f.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            QAccessibleInterface* a = QAccessible::queryAccessibleInterface(control);
            QVERIFY2(a, qPrintable(control->objectName()));
            QVERIFY2(!a->text(QAccessible::Name).trimmed().isEmpty(),
                     qPrintable(control->objectName()));
        }
        QCOMPARE(Name(f.ScrollBar1), QStringLiteral("Red level"));
        QCOMPARE(Name(f.ScrollBar2), QStringLiteral("Green level"));
        QCOMPARE(Name(f.ScrollBar3), QStringLiteral("Blue level"));
        QCOMPARE(Name(f.Edit4), QStringLiteral("Word entry"));
        // The swatch is read as its word; what it is comes after, with its levels.
        QCOMPARE(Name(f.Memo1), f.Memo1->toPlainText());
        QVERIFY(QAccessible::queryAccessibleInterface(f.Memo1)
                    ->text(QAccessible::Description)
                    .startsWith(QStringLiteral("Color word: red ")));
        QAccessibleInterface* entry = QAccessible::queryAccessibleInterface(f.Edit1);
        QVERIFY(entry->text(QAccessible::Description).contains(QStringLiteral("$1F")));
    }

    void scrollBarsTellTheirLevel() {
        h.Key(Qt::Key_Right, 7);
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(h.form->ScrollBar1);
        QVERIFY(a->valueInterface());
        QCOMPARE(a->valueInterface()->currentValue().toInt(), 7);
        QCOMPARE(a->valueInterface()->maximumValue().toInt(), 31);
    }

    void swatchAnnouncesItsWord() {
        QAccessibleInterface* swatch = QAccessible::queryAccessibleInterface(h.form->Memo1);
        QCOMPARE(swatch->role(), QAccessible::StaticText);
        QCOMPARE(swatch->text(QAccessible::Value), QStringLiteral("0"));
        h.Key(Qt::Key_End);
        QCOMPARE(swatch->text(QAccessible::Value), QStringLiteral("31"));
        h.Click(h.Centre(h.form->CheckBox1));
        QCOMPARE(swatch->text(QAccessible::Value), QStringLiteral("$001F"));
    }
};

QTEST_MAIN(AccessibilityTest)
#include "AccessibilityTest.moc"
