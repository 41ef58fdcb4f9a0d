// The main window as it opens: its frame, every control's place, font, colour,
// text and state, the tab order and focus, the popup menu, the glyphs on the
// picture buttons and their accessible names.
#include "TestEnvironment.h"
#include "ui/AutoSizeLabel.h"
#include "ui/Fonts.h"
#include "ui/GlyphButton.h"
#include "ui/Unit1c.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QFontInfo>
#include <QFrame>
#include <QMenu>
#include <QScreen>
#include <QTest>
#include <memory>
#include <optional>

namespace {

// The window test checks this colour on the form itself, and the label table reuses it as the
// background of the six score labels, so a change of window colour has to reach them too.
const QColor WindowColour(0xF7, 0xE1, 0xFF);
const QColor PaleMint(0xD2, 0xFF, 0xEA);
const QColor DeepBlue(0x0C, 0x01, 0xDE);
// These are the faces QFontInfo must report once a font request has been resolved, not the
// families the form asks for. Both have to be available to Qt where the tests run.
const QString LabelFace = QStringLiteral("Liberation Sans");
const QString ButtonFace = QStringLiteral("Comic Neue");

// Puts the control's name before the failed check, so one failing row of a long table reads for
// example "Label2: place".
QString describe(const char* name, const QString& what) {
    return QString::fromLatin1(name) + QStringLiteral(": ") + what;
}

} // namespace

// Qt Test runs init() before and cleanup() after each test slot, so every test starts from a newly
// built form and may change texts or focus without disturbing the next. Many tests leave the form
// unshown and read its state directly; those about focus, screen position or popups show it first.
class LayoutTest : public QObject {
    Q_OBJECT

private:
    // Declared before the form: members are destroyed in reverse order, so even without cleanup()
    // the form would go first and the environment after it.
    std::unique_ptr<TestEnvironment> environment;
    std::unique_ptr<TForm1> form;

    // Focus tests need this rather than a plain show(), because QApplication::focusWidget() is
    // null while no window of the program is active. Activation is asynchronous, hence the wait.
    void showActive() {
        form->show();
        form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
    }

private slots:
    // Runs once, before the first init(), so the substitutes are in place by the time a form is
    // built and its fonts are resolved.
    void initTestCase() { installFontSubstitutes(); }

    // The environment must exist before the form, since the form's constructor already runs inside
    // it.
    void init() {
        environment = std::make_unique<TestEnvironment>();
        form = std::make_unique<TForm1>();
    }

    // Reverse order of init(): the form is destroyed while its environment still stands.
    void cleanup() {
        form.reset();
        environment.reset();
    }

    // Reads the form without showing it; flags, sizes, palette and icon are settled by the
    // constructor.
    void theWindowIsAFixedFramelessPaleLilacWindow() {
        QVERIFY(form->windowFlags().testFlag(Qt::FramelessWindowHint));
        QVERIFY(form->isWindow());
        // Equal minimum, maximum and current sizes leave neither the user nor the window manager
        // any room to resize the window.
        QCOMPARE(form->size(), QSize(640, 480));
        QCOMPARE(form->minimumSize(), QSize(640, 480));
        QCOMPARE(form->maximumSize(), QSize(640, 480));
        QCOMPARE(form->windowTitle(), QStringLiteral("Reconnaissance auditive de gammes"));
        QCOMPARE(form->palette().color(QPalette::Window), WindowColour);

        const QFont font = form->font();
        // family() gives the name asked for, while QFontInfo gives the face really used. Checking
        // both shows that the request is still Comic Sans MS and that the substitute answers it
        // with Comic Neue.
        QCOMPARE(font.family(), QStringLiteral("Comic Sans MS"));
        QCOMPARE(QFontInfo(font).family(), ButtonFace);
        QCOMPARE(font.pixelSize(), 11);
        QVERIFY(!font.bold());

        const QIcon icon = form->windowIcon();
        // The icon has to offer 32 x 32 itself; otherwise the pixel positions below would be read
        // from a picture of another size.
        QVERIFY(icon.availableSizes().contains(QSize(32, 32)));
        const QImage picture = icon.pixmap(32, 32).toImage();
        // Alpha 0 in the four corners shows that the picture's background is transparent and not a
        // filled square.
        for (const QPoint corner : {QPoint(0, 0), QPoint(31, 0), QPoint(0, 31), QPoint(31, 31)}) {
            QCOMPARE(qAlpha(picture.pixel(corner)), 0);
        }
        // One opaque pixel near the middle keeps a wholly transparent icon from passing the corner
        // checks.
        QCOMPARE(qAlpha(picture.pixel(16, 20)), 255);
    }

    // The final position is known once the window is on the screen, so the test waits for exposure
    // before it reads any geometry.
    void theWindowOpensCentredOnTheScreen() {
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        const QRect screen = form->screen()->geometry();
        // With no window-manager frame both rectangles are the same, so centring the client area
        // centres the whole window.
        QCOMPARE(form->frameGeometry(), form->geometry());
        // The full screen geometry is used, not the area left free by panels. On a 1920 x 1080
        // screen at the origin the window would span x 640 to 1279 and y 300 to 779, and both
        // centres round down to (959, 539).
        QCOMPARE(form->geometry().center(), screen.center());
    }

    void bevelsAreFramesBeneathTheButtons() {
        // Bevel3 spans x 4 to 636 and y 4 to 476, which leaves a margin of 3 pixels at the right
        // and bottom of the 640 x 480 window. Bevel2 ends at x 512, the same right edge as
        // Button25.
        const struct {
            const char* name;
            QFrame* bevel;
            QRect place;
            QFrame::Shadow shadow;
        } bevels[] = {{"Bevel3", form->Bevel3, QRect(4, 4, 633, 473), QFrame::Sunken},
                      {"Bevel2", form->Bevel2, QRect(184, 380, 329, 81), QFrame::Raised}};
        for (const auto& expected : bevels) {
            QVERIFY2(expected.bevel->geometry() == expected.place, expected.name);
            QVERIFY2(expected.bevel->frameShape() == QFrame::Box, expected.name);
            QVERIFY2(expected.bevel->frameShadow() == expected.shadow, expected.name);
            QVERIFY2(expected.bevel->lineWidth() == 1, expected.name);
            // isVisibleTo() asks whether the widget would be seen if the form were shown, so it
            // works on a form that has not been shown; isVisible() would be false here.
            QVERIFY2(expected.bevel->isVisibleTo(form.get()), expected.name);
            QVERIFY2(expected.bevel->focusPolicy() == Qt::NoFocus, expected.name);
        }
        // Every button lies inside Bevel3; a click on it must reach the button.
        for (QPushButton* button :
             {static_cast<QPushButton*>(form->BitBtn1), form->Button12, form->Button17,
              form->Button25, static_cast<QPushButton*>(form->BitBtn5)}) {
            // childAt() returns the topmost child at the point, so a bevel stacked above the
            // buttons would be returned in their place. Disabled Button17 is in the sample as
            // well, because stacking does not depend on the enabled state.
            QCOMPARE(form->childAt(button->geometry().center()), button);
        }
    }

    void labelsStandAtTheirPlacesInTheirFontsAndColours() {
        // One row for each label, in the state the constructor leaves it. The texts include their
        // leading and trailing spaces, which count towards the width of a label that sizes itself.
        const struct {
            const char* name;
            AutoSizeLabel* label;
            QPoint place;
            QString text;
            QColor colour;
            // Without a value the label must not fill its background, so its parent shows through.
            // Label9 is the one row of this kind.
            std::optional<QColor> background;
            // Holds the vertical part alone; Qt::AlignLeft, common to all the rows, is added when
            // the alignment is compared.
            Qt::Alignment vertical;
            // False for Label1 alone, which exists with its text and colours but stays hidden when
            // the window opens.
            bool shown;
        } labels[] = {
            {"Label11",
             form->Label11,
             {200, 12},
             QStringLiteral("   Reconnaissance auditive de gammes  "),
             Qt::white,
             DeepBlue,
             Qt::AlignTop,
             true},
            {"Label1",
             form->Label1,
             {298, 5},
             QStringLiteral("Gamme Majeure et mineures habituelles"),
             Qt::blue,
             PaleMint,
             Qt::AlignVCenter,
             false},
            {"Label2",
             form->Label2,
             {49, 329},
             QStringLiteral("Lent"),
             Qt::blue,
             PaleMint,
             Qt::AlignVCenter,
             true},
            {"Label9",
             form->Label9,
             {116, 288},
             QString(),
             Qt::black,
             std::nullopt,
             Qt::AlignVCenter,
             true},
            {"Label4",
             form->Label4,
             {212, 392},
             QStringLiteral("Justes : 0"),
             Qt::red,
             WindowColour,
             Qt::AlignTop,
             true},
            {"Label5",
             form->Label5,
             {212, 416},
             QStringLiteral("Fausses : 0"),
             Qt::red,
             WindowColour,
             Qt::AlignTop,
             true},
            {"Label6",
             form->Label6,
             {212, 440},
             QStringLiteral("Abandons : 0"),
             Qt::red,
             WindowColour,
             Qt::AlignTop,
             true},
            {"Label3",
             form->Label3,
             {364, 392},
             QStringLiteral("Questions: 0"),
             Qt::red,
             WindowColour,
             Qt::AlignTop,
             true},
            {"Label7",
             form->Label7,
             {364, 416},
             QStringLiteral("Réflexion moy.: "),
             Qt::red,
             WindowColour,
             Qt::AlignTop,
             true},
            {"Label8",
             form->Label8,
             {364, 440},
             QStringLiteral("Note  :"),
             Qt::red,
             WindowColour,
             Qt::AlignTop,
             true},
        };
        for (const auto& expected : labels) {
            const AutoSizeLabel* label = expected.label;
            // The lambda must return void, because QVERIFY2 leaves the function it stands in with
            // a bare return. It captures the current row, so each message names the label as well
            // as the property.
            const auto check = [&](bool holds, const char* what) {
                QVERIFY2(holds, qPrintable(describe(expected.name, QString::fromLatin1(what))));
            };
            check(label->pos() == expected.place, "place");
            check(label->text() == expected.text, "text");
            check(label->font().pixelSize() == 11, "font height");
            check(label->font().bold(), "bold");
            // Compares the resolved face, as in the window test, since font().family() would
            // merely repeat the requested name.
            check(QFontInfo(label->font()).family() == LabelFace, "font face");
            check(label->palette().color(QPalette::WindowText) == expected.colour, "text colour");
            // The fill flag is compared in both directions: it must be on where the table gives a
            // colour and off where it gives none.
            check(label->autoFillBackground() == expected.background.has_value(), "background");
            // The Window colour of the palette matters only when the label fills itself; for
            // Label9 it is left unchecked.
            if (expected.background) {
                check(label->palette().color(QPalette::Window) == *expected.background,
                      "background colour");
            }
            // The flags are compared as a whole, so an additional alignment flag would fail too.
            check(label->alignment() == (Qt::AlignLeft | expected.vertical), "alignment");
            check(!label->wordWrap(), "one line");
            check(label->isVisibleTo(form.get()) == expected.shown, "shown");
            check(label->focusPolicy() == Qt::NoFocus, "takes no focus");
            // Label9 starts empty and is left out here; aLabelGrowsToTheRightOnOneLine() gives it
            // a text and checks the size then.
            if (!expected.text.isEmpty()) {
                check(label->size() == label->sizeHint(), "sized to its text");
            }
        }
    }

    void buttonsStandAtTheirPlacesWithTheirTextsAndStates() {
        // The sixteen answer buttons form two touching columns: the left one starts at x 20 and is
        // 230 wide, so the right one starts at 250. Rows step by 28 from y 52 to 248, and the last
        // row is one pixel taller. Four answer buttons start enabled: Button11, Button12, Button23
        // and Button24.
        const struct {
            const char* name;
            QPushButton* button;
            QRect place;
            QString text;
            // The answer buttons use 12 pixels, while Button25 and the picture buttons keep the 11
            // pixels of the window font.
            int fontHeight;
            bool enabled;
            // Kept apart from enabled: BitBtn3 and BitBtn4 are hidden at the start yet enabled,
            // and twelve answer buttons are shown but greyed.
            bool shown;
        } buttons[] = {
            {"Button12",
             form->Button12,
             {20, 52, 230, 28},
             QStringLiteral("Gamme Majeure habituelle"),
             12,
             true,
             true},
            {"Button11",
             form->Button11,
             {20, 80, 230, 28},
             QStringLiteral("Gamme mineure mélodique ascendant"),
             12,
             true,
             true},
            {"Button10",
             form->Button10,
             {20, 108, 230, 28},
             QStringLiteral("Gamme par tons"),
             12,
             false,
             true},
            {"Button9",
             form->Button9,
             {20, 136, 230, 28},
             QStringLiteral("Mode de SOL"),
             12,
             false,
             true},
            {"Button8",
             form->Button8,
             {20, 164, 230, 28},
             QStringLiteral("Mode de RE"),
             12,
             false,
             true},
            {"Button7",
             form->Button7,
             {20, 192, 230, 28},
             QStringLiteral("Gamme Majeure harmonique"),
             12,
             false,
             true},
            {"Button6",
             form->Button6,
             {20, 220, 230, 28},
             QStringLiteral("Mode 2 de Messiaen"),
             12,
             false,
             true},
            {"Button5",
             form->Button5,
             {20, 248, 230, 29},
             QStringLiteral("Mode 4 de Messiaen"),
             12,
             false,
             true},
            {"Button24",
             form->Button24,
             {250, 52, 230, 28},
             QStringLiteral("Gamme mineure harmonique"),
             12,
             true,
             true},
            {"Button23",
             form->Button23,
             {250, 80, 230, 28},
             QStringLiteral("Gamme mineure mélodique descendant"),
             12,
             true,
             true},
            {"Button22",
             form->Button22,
             {250, 108, 230, 28},
             QStringLiteral("Gamme pentatonique chinoise"),
             12,
             false,
             true},
            {"Button21",
             form->Button21,
             {250, 136, 230, 28},
             QStringLiteral("Mode de FA"),
             12,
             false,
             true},
            {"Button20",
             form->Button20,
             {250, 164, 230, 28},
             QStringLiteral("Mode de MI"),
             12,
             false,
             true},
            {"Button19",
             form->Button19,
             {250, 192, 230, 28},
             QStringLiteral("Mode de Bartok"),
             12,
             false,
             true},
            {"Button18",
             form->Button18,
             {250, 220, 230, 28},
             QStringLiteral("Mode 3 de Messiaen"),
             12,
             false,
             true},
            {"Button17",
             form->Button17,
             {250, 248, 230, 29},
             QStringLiteral("Mode 5 de Messiaen"),
             12,
             false,
             true},
            {"Button25",
             form->Button25,
             {408, 324, 105, 25},
             QStringLiteral("Paramètres"),
             11,
             true,
             true},
            {"BitBtn5", form->BitBtn5, {608, 8, 25, 25}, QString(), 11, true, true},
            {"BitBtn4", form->BitBtn4, {128, 304, 65, 65}, QString(), 11, true, false},
            {"BitBtn3", form->BitBtn3, {213, 303, 68, 66}, QString(), 11, true, false},
            {"BitBtn1", form->BitBtn1, {291, 303, 66, 66}, QString(), 11, true, true},
        };
        for (const auto& expected : buttons) {
            const QPushButton* button = expected.button;
            const auto check = [&](bool holds, const char* what) {
                QVERIFY2(holds, qPrintable(describe(expected.name, QString::fromLatin1(what))));
            };
            check(button->geometry() == expected.place, "place and size");
            check(button->text() == expected.text, "text");
            check(button->font().pixelSize() == expected.fontHeight, "font height");
            check(!button->font().bold(), "regular weight");
            check(QFontInfo(button->font()).family() == ButtonFace, "font face");
            // The expected colour comes from the application palette, not from a literal, so the
            // check holds under any desktop theme. The Active group is named on both sides because
            // a greyed button would otherwise answer with its Disabled colour.
            check(button->palette().color(QPalette::Active, QPalette::ButtonText) ==
                      QApplication::palette().color(QPalette::Active, QPalette::ButtonText),
                  "window-text colour");
            check(button->isEnabled() == expected.enabled, "enabled");
            check(button->isVisibleTo(form.get()) == expected.shown, "shown");
            // QPushButton opens a menu set with setMenu() by itself, and styles may draw an arrow
            // for it. None of these buttons, Button25 included, may carry the popup menu that way.
            check(button->menu() == nullptr, "no menu attached");
        }
    }

    void picturesSitOnTheirButtonsAtTheirSizes() {
        // BitBtn3 has a picture that is not square, 64 x 61, so the sizes are listed one by one
        // and not derived from the buttons.
        const struct {
            const char* name;
            GlyphButton* button;
            QSize glyph;
        } buttons[] = {{"BitBtn1", form->BitBtn1, {64, 64}},
                       {"BitBtn3", form->BitBtn3, {64, 61}},
                       {"BitBtn4", form->BitBtn4, {64, 64}},
                       {"BitBtn5", form->BitBtn5, {18, 18}}};
        for (const auto& expected : buttons) {
            QVERIFY2(!expected.button->icon().isNull(), expected.name);
            QVERIFY2(expected.button->iconSize() == expected.glyph, expected.name);
            // The icon must hold a picture of exactly the size it is drawn at, so that it appears
            // pixel for pixel without scaling.
            QVERIFY2(expected.button->icon().availableSizes().contains(expected.glyph),
                     expected.name);
        }
    }

    void theQuestionGlyphLetsTheFaceShowThroughItsTopAndLeftEdges() {
        // A plain button of the same size, as a picture of the bare face.
        QPushButton face(form.get());
        // The same geometry and parent give the plain button the same size and surroundings, so
        // any differing pixel comes from the glyph. It lives on the stack and is destroyed at the
        // end of the test, before cleanup() deletes the form, so it is not deleted twice.
        face.setGeometry(form->BitBtn1->geometry());
        const QImage bare = face.grab().toImage();
        // grab() renders the widget off screen, so the form need not be shown.
        const QImage shown = form->BitBtn1->grab().toImage();

        // The 64 x 64 glyph is centred on the 66 x 66 button.
        const QPoint origin(1, 1);
        const QRgb darkGreen = qRgb(0x57, 0x73, 0x3A);
        // The four lines of 63 pixels cover the 252 border pixels of the glyph once each. The top
        // line takes x 0 to 62 and the left one y 1 to 63, while the right and bottom lines take
        // the rest. The corner at (63, 0) therefore belongs to the dark edge and the one at (0,
        // 63) to the clear edge.
        for (int i = 0; i < 63; ++i) {
            const QPoint topEdge = origin + QPoint(i, 0);
            const QPoint leftEdge = origin + QPoint(0, i + 1);
            QCOMPARE(shown.pixel(topEdge), bare.pixel(topEdge));
            QCOMPARE(shown.pixel(leftEdge), bare.pixel(leftEdge));
            // With i = 0 this reads pixel (64, 1) of the button: glyph column 63 moved by the
            // origin.
            QCOMPARE(shown.pixel(origin + QPoint(63, i)), darkGreen);
            QCOMPARE(shown.pixel(origin + QPoint(i + 1, 63)), darkGreen);
        }
        // Inside the edges the light green field is drawn.
        QCOMPARE(shown.pixel(origin + QPoint(3, 3)), qRgb(0xAD, 0xE3, 0x74));
    }

    void theExitButtonHasItsOwnGreyedPicture() {
        const QIcon icon = form->BitBtn5->icon();
        // Format_ARGB32 stores colours without premultiplied alpha, so the pixels can be compared
        // directly with qRgb() values.
        const QImage normal = icon.pixmap(QSize(18, 18), QIcon::Normal)
                                  .toImage()
                                  .convertToFormat(QImage::Format_ARGB32);
        // QIcon derives a disabled picture from the normal one when none was supplied, so getting
        // a picture back proves nothing by itself. The colour counts below tell the two apart.
        const QImage greyed = icon.pixmap(QSize(18, 18), QIcon::Disabled)
                                  .toImage()
                                  .convertToFormat(QImage::Format_ARGB32);
        // Counts exact matches, adding 1 for true and 0 for false. qRgb() sets alpha to 255, so a
        // transparent pixel with the same red, green and blue is not counted.
        const auto count = [](const QImage& picture, QRgb colour) {
            int pixels = 0;
            for (int y = 0; y < picture.height(); ++y) {
                for (int x = 0; x < picture.width(); ++x) {
                    pixels += picture.pixel(x, y) == colour;
                }
            }
            return pixels;
        };
        const QRgb white = qRgb(255, 255, 255);
        const QRgb darkRed = qRgb(128, 0, 0);
        // The two pictures must be opposites: dark red without white when normal, white without
        // dark red when greyed.
        QVERIFY(count(normal, darkRed) > 0);
        QCOMPARE(count(normal, white), 0);
        QVERIFY(count(greyed, white) > 0);
        QCOMPARE(count(greyed, darkRed), 0);
        // The olive field is not drawn in either picture.
        QCOMPARE(qAlpha(normal.pixel(0, 0)), 0);
        QCOMPARE(qAlpha(greyed.pixel(0, 0)), 0);
        // Counts cannot be negative, so a sum of 0 means that neither picture has an opaque olive
        // pixel.
        QCOMPARE(count(normal, qRgb(128, 128, 0)) + count(greyed, qRgb(128, 128, 0)), 0);
    }

    void aLabelGrowsToTheRightOnOneLine() {
        // Label9 starts empty, so this covers the first text a label receives; Label2 below covers
        // replacing one text by another.
        AutoSizeLabel* label = form->Label9;
        const QString longest = QStringLiteral("Gamme mineure mélodique descendant");
        label->setText(longest);
        // An unchanged position together with the greater width means that the label grew to the
        // right and did not spread around its centre.
        QCOMPARE(label->pos(), QPoint(116, 288));
        QVERIFY(label->width() >= label->fontMetrics().horizontalAdvance(longest));
        // A height below two line spacings shows that the long text was not wrapped.
        QVERIFY(label->height() < 2 * label->fontMetrics().lineSpacing());

        // geometry() is copied before the text changes, since it is the reference for the
        // position, width and height afterwards.
        const QRect slow = form->Label2->geometry();
        form->Label2->setText(QStringLiteral("Rapide"));
        QCOMPARE(form->Label2->pos(), slow.topLeft());
        QVERIFY(form->Label2->width() > slow.width());
        QCOMPARE(form->Label2->height(), slow.height());
    }

    void theTabOrderFollowsTheTabNumbers() {
        // The order is not the order on the screen: Button5 at the bottom of the left column comes
        // before Button12 at its top, and BitBtn5 stands between the two columns. Hidden and
        // greyed buttons are listed too, because this test reads the focus chain and does not
        // press Tab.
        const QList<QWidget*> expected{
            form->BitBtn1,  form->BitBtn3,  form->BitBtn4,  form->Button5,  form->Button6,
            form->Button7,  form->Button8,  form->Button9,  form->Button10, form->Button11,
            form->Button12, form->BitBtn5,  form->Button17, form->Button18, form->Button19,
            form->Button20, form->Button21, form->Button22, form->Button23, form->Button24,
            form->Button25};
        QList<QWidget*> chain;
        QWidget* widget = form->BitBtn1;
        // The chain is a ring that starts and ends at BitBtn1, so the end condition can be tested
        // only after the first step. The size limit stops the walk at 22 entries, one more than
        // expected, which is enough for the comparison to fail.
        do {
            // Labels, bevels and the form itself are in the chain as well; this keeps the widgets
            // that accept Tab.
            if (widget->focusPolicy() & Qt::TabFocus) {
                chain << widget;
            }
            widget = widget->nextInFocusChain();
        } while (widget != form->BitBtn1 && chain.size() <= expected.size());
        QCOMPARE(chain, expected);
    }

    void focusStartsOnTheQuestionButtonAndTabSkipsGreyedAndHiddenOnes() {
        showActive();
        QCOMPARE(QApplication::focusWidget(), form->BitBtn1);
        // Of the 21 widgets in the chain, the two hidden picture buttons and the twelve greyed
        // answer buttons drop out. Seven remain, and the seventh Tab comes back to the start.
        const QList<QWidget*> reached{form->Button11, form->Button12, form->BitBtn5, form->Button23,
                                      form->Button24, form->Button25, form->BitBtn1};
        for (QWidget* next : reached) {
            // The focus widget is asked for anew at each step, because the key must go to the
            // button the previous Tab reached.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), next);
        }
    }

    void theMenuHoldsItsElevenItems() {
        // The rows stand in menu order. Go by the texts and not by the member names:
        // Moyen8intervalles1 is "Lent" and Difficile12intervalles1 is "Rapide".
        const struct {
            QAction* item;
            QString text;
            bool enabled;
        } items[] = {
            {form->Ascendants1, QStringLiteral("Gammes Majeure et mineures habituelles"), true},
            {form->Descendants1, QStringLiteral("+ gamme par tons et pentatoniques"), false},
            {form->Ascendantsetdescendants1, QStringLiteral("+ Mode de FA,SOL,RE,MI"), false},
            {form->Simultans1, QStringLiteral("+ Majeur harmonique et Bartok"), false},
            {form->N2, QStringLiteral("+ Modes de Messiaen"), false},
            {form->Facile4intervalles1, QStringLiteral("------------------------------"), true},
            {form->Moyen8intervalles1, QStringLiteral("Lent"), true},
            {form->Difficile12intervalles1, QStringLiteral("Rapide"), false},
            {form->SurMesure1, QStringLiteral("-------------------------------"), true},
            {form->Barmezro1, QStringLiteral("Barème à zéro"), true},
            {form->Choixdutimbre1, QStringLiteral("Choix du timbre"), false},
        };
        const QList<QAction*> actions = form->PopupMenu1->actions();
        // Must come before the loop: a different count ends the test here, so items[i] cannot be
        // read past its end. The cast gives both sides the same type, as QCOMPARE requires.
        QCOMPARE(actions.size(), qsizetype(std::size(items)));
        for (qsizetype i = 0; i < actions.size(); ++i) {
            const auto& expected = items[i];
            QAction* item = actions[i];
            // Comparing pointers fixes the order of the items and ties each member of the form to
            // its place in the menu.
            QCOMPARE(item, expected.item);
            QCOMPARE(item->text(), expected.text);
            QCOMPARE(item->isEnabled(), expected.enabled);
            // The two rows of dashes are ordinary enabled actions with a text, not Qt separators.
            QVERIFY(!item->isSeparator());
            QVERIFY(!item->isCheckable());
            QVERIFY(item->shortcut().isEmpty());
        }
    }

    void theMenuDoesNotOpenOnARightClick() {
        showActive();
        const QPoint place(300, 30);
        // The event is sent directly, so the result does not depend on whether the platform raises
        // it when the mouse button is pressed or released.
        QContextMenuEvent rightClick(QContextMenuEvent::Mouse, place, form->mapToGlobal(place));
        QApplication::sendEvent(form.get(), &rightClick);
        QContextMenuEvent onButton(QContextMenuEvent::Mouse, QPoint(5, 5),
                                   form->Button25->mapToGlobal(QPoint(5, 5)));
        // A context menu event that a widget ignores is passed on to its parent, so this also
        // covers a right click that reaches the form by way of the button.
        QApplication::sendEvent(form->Button25, &onButton);
        QVERIFY(!form->PopupMenu1->isVisible());
        // Covers any other popup too, such as a default context menu opened in place of
        // PopupMenu1.
        QCOMPARE(QApplication::activePopupWidget(), nullptr);
    }

    void picturesHaveFrenchAccessibleNames() {
        // The four picture buttons have no text, so their names must be set separately. Button12
        // is the counterpart whose expected name equals its visible text.
        const struct {
            QWidget* button;
            QString name;
        } buttons[] = {{form->BitBtn1, QStringLiteral("Nouvelle question")},
                       {form->BitBtn3, QStringLiteral("Abandonner")},
                       {form->BitBtn4, QStringLiteral("Réécouter")},
                       {form->BitBtn5, QStringLiteral("Quitter")},
                       {form->Button12, QStringLiteral("Gamme Majeure habituelle")}};
        for (const auto& expected : buttons) {
            // Qt keeps the interface in its own cache and owns it, so the test must not delete it.
            QAccessibleInterface* accessible =
                QAccessible::queryAccessibleInterface(expected.button);
            QVERIFY(accessible);
            QCOMPARE(accessible->text(QAccessible::Name), expected.name);
        }
        for (QWidget* picture :
             {static_cast<QWidget*>(form->BitBtn1), static_cast<QWidget*>(form->BitBtn3),
              static_cast<QWidget*>(form->BitBtn4), static_cast<QWidget*>(form->BitBtn5)}) {
            // Requires a description but leaves its wording open. The first loop has already
            // verified that these four buttons have an interface, so the pointer is used directly.
            QVERIFY(!QAccessible::queryAccessibleInterface(picture)
                         ->text(QAccessible::Description)
                         .isEmpty());
        }
    }
};

// Creates the QApplication that widgets need before any form is built, then runs the slots. The
// moc include after it is needed because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(LayoutTest)
#include "tst_layout.moc"
