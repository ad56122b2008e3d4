// Shared set-up for widget tests: a fresh, shown and active TForm1 with the unit-level state as
// the program starts, and real input delivered through the window as the platform would.
#pragma once

#include "Unit1.h"
#include "toolkit/controls/ErrorBox.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

struct FormHarness {
    std::unique_ptr<TForm1> form;
    // Messages of the error boxes the handlers asked for, recorded instead of shown.
    QStringList boxes;
    // The palette windows' settings of one test: each starts as the program does the first time,
    // whatever View choices and files the tests before it left.
    std::unique_ptr<QTemporaryDir> config;

    void Start() {
        // The palette windows' recovery files of one test program, gone with it: none left for
        // a start of the real program in another test to offer.
        static const QTemporaryDir state;
        qputenv("XDG_STATE_HOME", state.path().toLocal8Bit());
        config = std::make_unique<QTemporaryDir>();
        qputenv("XDG_CONFIG_HOME", config->path().toLocal8Bit());
        boxes.clear();
        SetErrorBoxHandler([this](const QString& message) { boxes << message; });
        RedLevel = GreenLevel = BlueLevel = 0;
        ColorFixed = false;
        ChangeColorPasses() = {};
        form = std::make_unique<TForm1>();
        Form1 = form.get();
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
    }

    void Stop() {
        SetErrorBoxHandler({});
        form.reset();
        Form1 = nullptr;
    }

    QWindow* Window() const { return form->windowHandle(); }

    // A key press and release delivered to whatever has the focus.
    void Key(Qt::Key key, int times = 1) const {
        for (int i = 0; i < times; ++i)
            QTest::keyClick(Window(), key);
    }

    void Click(QPoint at, Qt::MouseButton button = Qt::LeftButton) const {
        QTest::mouseClick(Window(), button, {}, at);
    }

    // The point in window coordinates at an offset inside a control.
    static QPoint At(const QWidget* control, int dx, int dy) {
        return control->geometry().topLeft() + QPoint(dx, dy);
    }
    static QPoint Centre(const QWidget* control) { return control->geometry().center(); }

    QColor SwatchColor() const { return form->Memo1->color(); }

    // What the swatch shows on screen, away from its frame and its text.
    QColor SwatchOnScreen() const {
        const QImage image = form->grab().toImage();
        return image.pixelColor(form->Memo1->geometry().topRight() + QPoint(-6, 12));
    }

    QString Word() const { return form->Memo1->toPlainText(); }

    // Every view of the levels, with what it should show in the current mode; a channel field
    // that holds text the user typed and that was not taken can be left out.
    void ExpectViews(int red, int green, int blue, const QLineEdit* userText = nullptr) const {
        QCOMPARE(RedLevel, red);
        QCOMPARE(GreenLevel, green);
        QCOMPARE(BlueLevel, blue);
        const bool hex = form->CheckBox1->isChecked();
        const auto text = [hex](int level) {
            return hex ? QStringLiteral("$%1").arg(level, 0, 16).toUpper() : QString::number(level);
        };
        const std::pair<const QLineEdit*, int> fields[] = {
            {form->Edit1, red}, {form->Edit2, green}, {form->Edit3, blue}};
        for (const auto& [field, level] : fields)
            if (field != userText)
                QCOMPARE(field->text(), text(level));
        const int word = blue * 1024 + green * 32 + red;
        QCOMPARE(Word(), hex ? QStringLiteral("$%1").arg(word, 4, 16, QLatin1Char('0')).toUpper()
                             : QString::number(word));
        QCOMPARE(SwatchColor(), QColor(red * 8, green * 8, blue * 8));
        QCOMPARE(form->ScrollBar1->value(), red);
        QCOMPARE(form->ScrollBar2->value(), green);
        QCOMPARE(form->ScrollBar3->value(), blue);
        QCOMPARE(form->UpDown1->position(), red);
        QCOMPARE(form->UpDown2->position(), green);
        QCOMPARE(form->UpDown3->position(), blue);
    }
};
