// The main window's frame and controls: places, sizes, fonts, colours, texts,
// start-up states, tab order, glyphs and the popup menu.
#include "quiz/ScaleTypes.h"
#include "ui/AutoSizeLabel.h"
#include "ui/GlyphButton.h"
#include "ui/Glyphs.h"
#include "ui/Unit1c.h"

#include <QAction>
#include <QFrame>
#include <QGuiApplication>
#include <QIcon>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <optional>

namespace {

const QColor WindowColour(0xF7, 0xE1, 0xFF);
const QColor PaleMint(0xD2, 0xFF, 0xEA);
const QColor DeepBlue(0x0C, 0x01, 0xDE);

constexpr int AnswerButtonWidth = 230;
constexpr int LeftColumn = 20;
// LeftColumn plus AnswerButtonWidth, 20 + 230, so the two columns touch; a change to one of the
// three needs the others checked.
constexpr int RightColumn = 250;
// Ends at x 178, six pixels short of the score panel Bevel2, which starts at 184.
const QRect NewsPlace(12, 380, 166, 92);
// Between the answer buttons and the question's buttons, at the right.
const QRect ContrastPlace(383, 280, 130, 21);

// Font heights are character heights in pixels, so that the window looks
// the same whatever the desktop's text size.
QFont designFont(const QString& family, int pixelSize, bool bold) {
    // The families named here may not be installed; installFontSubstitutes (ui/Fonts.cpp) names
    // the faces that replace them.
    QFont font(family);
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

QFont comicSans(int pixelSize) {
    return designFont(QStringLiteral("Comic Sans MS"), pixelSize, false);
}

QFont msSansSerifBold() {
    return designFont(QStringLiteral("MS Sans Serif"), 11, true);
}

QFrame* makeBevel(QWidget* window, const QRect& place, QFrame::Shadow shadow) {
    auto* bevel = new QFrame(window);
    bevel->setFrameStyle(QFrame::Box | shadow);
    bevel->setLineWidth(1);
    bevel->setGeometry(place);
    return bevel;
}

// A label in "MS Sans Serif" bold, painted on its background colour or, with
// none, transparent.
AutoSizeLabel* makeLabel(QWidget* window, const QPoint& place, const QColor& textColour,
                         std::optional<QColor> background, Qt::Alignment vertical) {
    // The window is the parent and so owns the label. The size comes later, from the first
    // setText, which keeps this top-left corner.
    auto* label = new AutoSizeLabel(window);
    label->move(place);
    label->setFont(msSansSerifBold());
    label->setAlignment(Qt::AlignLeft | vertical);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, textColour);
    if (background) {
        palette.setColor(QPalette::Window, *background);
        // A child widget does not paint its Window colour by itself; without this call the
        // background colour would not show.
        label->setAutoFillBackground(true);
    }
    label->setPalette(palette);
    return label;
}

// In the free corner beside the score panel, wrapped to its width.
QLabel* makeNewsLabel(QWidget* window) {
    // A plain QLabel, not an AutoSizeLabel: its size must stay that of NewsPlace for the text to
    // wrap inside it.
    auto* label = new QLabel(window);
    label->setGeometry(NewsPlace);
    label->setFont(msSansSerifBold());
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Qt::blue);
    label->setPalette(palette);
    // Children made before the window is shown appear with it unless they are hidden explicitly.
    label->hide();
    return label;
}

AutoSizeLabel* makeScoreLabel(QWidget* window, const QPoint& place) {
    // The background is the window's own colour, so the label looks transparent although it is
    // filled.
    return makeLabel(window, place, Qt::red, WindowColour, Qt::AlignTop);
}

QPushButton* makeAnswerButton(QWidget* window, int left, int top, int height, const QString& text,
                              bool enabled) {
    auto* button = new QPushButton(text, window);
    button->setGeometry(left, top, AnswerButtonWidth, height);
    button->setFont(comicSans(12));
    button->setEnabled(enabled);
    return button;
}

// The button has no text, so the accessible name is what a screen reader can announce. imageCount
// must match the images the glyph holds side by side, as setGlyph divides the width by it.
GlyphButton* makeGlyphButton(QWidget* window, const QRect& place, const QImage& glyph,
                             int imageCount, const QString& name, const QString& description) {
    auto* button = new GlyphButton(window);
    button->setGeometry(place);
    button->setGlyph(glyph, imageCount);
    button->setAccessibleName(name);
    button->setAccessibleDescription(description);
    return button;
}

QAction* addItem(QMenu* menu, const QString& text, bool enabled) {
    auto* item = new QAction(text, menu);
    item->setEnabled(enabled);
    // addAction does not take ownership; the item is deleted with the menu because the menu is its
    // parent.
    menu->addAction(item);
    return item;
}

} // namespace

using quiz::scaleName;

// Builds the whole window once, at absolute coordinates and without layouts. It must run before
// code that uses the controls, such as describeKeys, which appends key names to the descriptions
// set here.
void TForm1::createControls() {
    // Without a frame, x() and y() are also the screen position of the window's contents;
    // Button25Click relies on this when it adds them to the button's place. Changing the flag on a
    // visible window would hide it, so it is set before showing.
    setWindowFlag(Qt::FramelessWindowHint);
    setFixedSize(640, 480);
    setWindowTitle(QStringLiteral("Reconnaissance auditive de gammes"));
    setWindowIcon(QIcon(QPixmap::fromImage(programIcon())));
    QPalette windowPalette = palette();
    windowPalette.setColor(QPalette::Window, WindowColour);
    setPalette(windowPalette);
    // Inherited by the child widgets that set no font of their own, such as Button25 and Button26.
    setFont(comicSans(11));
    // Needs the fixed size set above. On a 1920 x 1080 primary screen at the origin the centre is
    // (959, 539) and the window's corner lands on (640, 300).
    QRect place(QPoint(0, 0), size());
    place.moveCenter(QGuiApplication::primaryScreen()->geometry().center());
    move(place.topLeft());

    // Bevels and labels first, so that the buttons lie above them.
    Bevel3 = makeBevel(this, QRect(4, 4, 633, 473), QFrame::Sunken);
    Bevel2 = makeBevel(this, QRect(184, 380, 329, 81), QFrame::Raised);

    Label11 = makeLabel(this, QPoint(200, 12), Qt::white, DeepBlue, Qt::AlignTop);
    // The spaces are part of the design: the label is as wide as its text, so they lengthen the
    // blue strip on both sides.
    Label11->setText(QStringLiteral("   Reconnaissance auditive de gammes  "));
    // levelCommand writes the text of the chosen level's menu item here.
    Label1 = makeLabel(this, QPoint(298, 5), Qt::blue, PaleMint, Qt::AlignVCenter);
    Label1->hide();
    Label9 = makeLabel(this, QPoint(116, 288), Qt::black, std::nullopt, Qt::AlignVCenter);
    Label2 = makeLabel(this, QPoint(49, 329), Qt::blue, PaleMint, Qt::AlignVCenter);
    Label10 = makeNewsLabel(this);
    Label4 = makeScoreLabel(this, QPoint(212, 392));
    Label5 = makeScoreLabel(this, QPoint(212, 416));
    Label6 = makeScoreLabel(this, QPoint(212, 440));
    Label3 = makeScoreLabel(this, QPoint(364, 392));
    Label7 = makeScoreLabel(this, QPoint(364, 416));
    Label8 = makeScoreLabel(this, QPoint(364, 440));

    BitBtn5 =
        makeGlyphButton(this, QRect(608, 8, 25, 25), exitCrossGlyph(), 2, QStringLiteral("Quitter"),
                        QStringLiteral("Enregistre la série et ferme le programme"));

    // Each answer button's caption is the name of its scale type; only the
    // first level's four can be pressed.
    Button12 = makeAnswerButton(this, LeftColumn, 52, 28, scaleName(1), true);
    // Odd types go down the left column and even types down the right, so a type's top is 52 + 28
    // * ((type - 1) / 2) in whole numbers: type 5 gives 108. answerButton (ui/Keys.cpp) holds the
    // same pairing of types and buttons, and both must change together.
    Button11 = makeAnswerButton(this, LeftColumn, 80, 28, scaleName(3), true);
    // Enabling is separate from showing: Montrelesboutons only changes visibility, and a key press
    // needs the button both visible and enabled.
    Button10 = makeAnswerButton(this, LeftColumn, 108, 28, scaleName(5), false);
    Button9 = makeAnswerButton(this, LeftColumn, 136, 28, scaleName(7), false);
    Button8 = makeAnswerButton(this, LeftColumn, 164, 28, scaleName(9), false);
    Button7 = makeAnswerButton(this, LeftColumn, 192, 28, scaleName(11), false);
    Button6 = makeAnswerButton(this, LeftColumn, 220, 28, scaleName(13), false);
    // One pixel taller than the others; the column ends at 277, just above ContrastPlace at 280.
    Button5 = makeAnswerButton(this, LeftColumn, 248, 29, scaleName(15), false);
    Button24 = makeAnswerButton(this, RightColumn, 52, 28, scaleName(2), true);
    Button23 = makeAnswerButton(this, RightColumn, 80, 28, scaleName(4), true);
    Button22 = makeAnswerButton(this, RightColumn, 108, 28, scaleName(6), false);
    Button21 = makeAnswerButton(this, RightColumn, 136, 28, scaleName(8), false);
    Button20 = makeAnswerButton(this, RightColumn, 164, 28, scaleName(10), false);
    Button19 = makeAnswerButton(this, RightColumn, 192, 28, scaleName(12), false);
    Button18 = makeAnswerButton(this, RightColumn, 220, 28, scaleName(14), false);
    Button17 = makeAnswerButton(this, RightColumn, 248, 29, scaleName(16), false);

    // One image only, so the style makes the greyed look, unlike the exit cross above, which
    // brings its own.
    BitBtn4 = makeGlyphButton(this, QRect(128, 304, 65, 65), loudspeakerGlyph(), 1,
                              QStringLiteral("Réécouter"),
                              QStringLiteral("Rejoue la gamme de la question"));
    BitBtn3 =
        makeGlyphButton(this, QRect(213, 303, 68, 66), stopGlyph(), 1, QStringLiteral("Abandonner"),
                        QStringLiteral("Abandonne la question et affiche le nom de la gamme"));
    // While it is hidden, the X key does nothing either, since keyPressEvent checks visibility
    // before it clicks.
    BitBtn3->hide();
    BitBtn1 = makeGlyphButton(this, QRect(291, 303, 66, 66), questionMarkGlyph(), 1,
                              QStringLiteral("Nouvelle question"),
                              QStringLiteral("Joue une nouvelle gamme à reconnaître"));

    Button26 = new QPushButton(QStringLiteral("Écouter ma réponse"), this);
    Button26->setGeometry(ContrastPlace);
    // Takes the focus only once a targeted practice has shown it.
    Button26->setFocusPolicy(Qt::NoFocus);
    Button26->hide();

    Button25 = new QPushButton(QStringLiteral("Paramètres"), this);
    // The menus open relative to this place: with the offsets of ui/Commands.cpp, (408 - 85, 324 -
    // 58) puts their corner at (323, 266) in the window.
    Button25->setGeometry(408, 324, 105, 25);

    // Keyboard focus moves through the buttons in the design's tab numbers.
    QWidget* const tabOrder[] = {BitBtn1,  BitBtn3,  BitBtn4,  Button5,  Button6,  Button7,
                                 Button8,  Button9,  Button10, Button11, Button12, BitBtn5,
                                 Button17, Button18, Button19, Button20, Button21, Button22,
                                 Button23, Button24, Button25};
    // Each call puts the second widget right after the first, so the pairs must be linked in list
    // order.
    for (std::size_t i = 1; i < std::size(tabOrder); ++i) {
        setTabOrder(tabOrder[i - 1], tabOrder[i]);
    }
    // Slips Button26 in between BitBtn4 and Button5. It has to follow the loop, whose own link
    // from BitBtn4 to Button5 would otherwise push Button26 further back.
    setTabOrder(BitBtn4, Button26);

    // Opened only by Button25; attached to no control.
    PopupMenu1 = new QMenu(this);
    Ascendants1 =
        addItem(PopupMenu1, QStringLiteral("Gammes Majeure et mineures habituelles"), true);
    // The five level items stand in the order of levels 1 to 5, which the handlers of the same
    // names pass to levelCommand. Only the first can be chosen at the start.
    Descendants1 = addItem(PopupMenu1, QStringLiteral("+ gamme par tons et pentatoniques"), false);
    Ascendantsetdescendants1 = addItem(PopupMenu1, QStringLiteral("+ Mode de FA,SOL,RE,MI"), false);
    Simultans1 = addItem(PopupMenu1, QStringLiteral("+ Majeur harmonique et Bartok"), false);
    N2 = addItem(PopupMenu1, QStringLiteral("+ Modes de Messiaen"), false);
    // Rows of hyphens are ordinary items, not separators: they can be chosen
    // and then only close the menu.
    Facile4intervalles1 = addItem(PopupMenu1, QString(30, QLatin1Char('-')), true);
    // Despite the names, these two items are the speeds: the handler of this one sets Speed to 1,
    // that of the next sets it to 2.
    Moyen8intervalles1 = addItem(PopupMenu1, QStringLiteral("Lent"), true);
    Difficile12intervalles1 = addItem(PopupMenu1, QStringLiteral("Rapide"), false);
    SurMesure1 = addItem(PopupMenu1, QString(31, QLatin1Char('-')), true);
    // Its handler saves the ending series before it starts again.
    Barmezro1 = addItem(PopupMenu1, QStringLiteral("Barème à zéro"), true);
    Choixdutimbre1 = addItem(PopupMenu1, QStringLiteral("Choix du timbre"), false);
    // The menu owns this action as its parent but does not list it, because addAction is not
    // called here.
    Entrainementcible1 = new QAction(QStringLiteral("Entraînement ciblé"), PopupMenu1);

    // The question button gets the focus first; letters it does not use itself pass on to the
    // window's keyPressEvent.
    BitBtn1->setFocus();
}
