/*
 * Builds a main window for the board tests. It is a form with a two-item menu bar and a board
 * image filled with one flat colour, and the tests add option panels and circles to it. Every
 * component a test creates is owned by Main, so resetting Main in the destructor removes panels,
 * circles and extra menu items together, and Flush then drains the events that destruction leaves.
 * Tests add panels and circles before calling Show. The static helpers move the pointer, send
 * enter and leave messages, and look up buttons, menus and screen forms without touching the
 * fixture's state.
 */
#pragma once

#include "components/BoardHighlight.h"
#include "components/BoardImage.h"
#include "components/PopupForm.h"
#include "components/RadioPanel.h"

#include "platform/Forms.h"
#include "platform/Menus.h"

#include <QCoreApplication>

#include <memory>

// A main window as the program has one: a menu with File and Help, a board image with a plain
// photograph, and the circles and option panels a test adds.
class BoardFixture {
public:
    BoardFixture()
    {
        // Main is the owner handed to every component created here and in AddPanel and AddCircle.
        Main = std::make_unique<TForm>(nullptr);
        Main->SetName(QStringLiteral("Main"));
        Menu = new TMainMenu(Main.get());
        Menu->SetName(QStringLiteral("MainMenu1"));
        // Only File and Help exist at first; the menu tests expect the circles' type menus to be
        // inserted between them.
        for (const char* caption : {"&File", "&Help"}) {
            auto* item = new TMenuItem(Main.get());
            item->SetCaption(QString::fromLatin1(caption));
            Menu->Items()->Add(item);
        }
        Main->SetMenu(Menu);
        // The image's left 162, top 122 and height 401 reappear in the popup positions the tests
        // expect, for example a panel-less popup at top 122 + 401 + 38.
        Main->SetClientSize(823, 602);
        Image = new TBoardImage(Main.get());
        Image->SetName(QStringLiteral("BoardImage1"));
        Image->SetParent(Main.get());
        Image->SetAutoSize(false);
        Image->SetBounds(162, 122, 600, 401);
        // The photograph has the image's own size, so stretching it changes nothing, and its
        // single colour gives every circle the same known pixels under its ring.
        TBitmap photo;
        photo.SetSize(600, 401);
        photo.Canvas()->Brush()->SetColor(PhotoColor);
        photo.Canvas()->FillRect(Rect(0, 0, 600, 401));
        photo.Canvas()->ReleasePainter();
        Image->Picture()->SetGraphic(&photo);
        Image->SetStretch(true);
        // The image gets the menu bar into which the circles' type menus and entries go.
        Image->SetMenu(Menu);
    }

    ~BoardFixture()
    {
        // Main is destroyed first so that the events its destruction posts are processed by Flush
        // before the next test starts.
        Main.reset();
        Flush();
    }

    // The panel is parented on the main window with bounds in its coordinates, and gets one line
    // of text that the popup's memo later copies.
    TRadioPanel* AddPanel(const QString& name, int left, int top, int width, int height)
    {
        auto* panel = new TRadioPanel(Main.get());
        panel->SetName(name);
        panel->SetParent(Main.get());
        panel->SetBounds(left, top, width, height);
        panel->Lines()->Add(name + QStringLiteral(" explains its option."));
        return panel;
    }

    // The circle is owned by Main but parented on the image, so its bounds are relative to the
    // board image; panel may be null for a circle without options.
    TBoardHighlight* AddCircle(const QString& name, const QString& title, TRadioPanel* panel, int left = 10,
                               int top = 10, int width = 30, int height = 20, THighlightType type = htSettings)
    {
        auto* circle = new TBoardHighlight(Main.get());
        circle->SetName(name);
        circle->SetParent(Image);
        circle->SetBounds(left, top, width, height);
        circle->SetHighlightType(type);
        circle->SetTitle(title);
        circle->SetRadioPanel(panel);
        return circle;
    }

    // The base-address panel and its circle where the main window's description puts them.
    TRadioPanel* AddBasePanel() { return AddPanel(QStringLiteral("BasePanel"), 390, 0, 161, 116); }
    // Places the base circle at 468, 9, size 52 x 30 on the image, titled "Base &Address".
    TBoardHighlight* AddBaseCircle(TRadioPanel* panel)
    {
        return AddCircle(QStringLiteral("BaseHighlight"), QStringLiteral("Base &Address"), panel, 468, 9, 52, 30);
    }

    // Shows the window and lets it paint, so that every circle has its looks and its menu entry.
    void Show()
    {
        // The first Flush lets the window appear before the image is repainted; the second
        // processes that paint.
        Main->Show();
        Flush();
        Image->Repaint();
        Flush();
    }

    static void Flush()
    {
        // Five passes, so that events posted while handling the previous pass are also handled; no
        // pass waits for new events.
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    }

    // The pointer far away from every window of the test.
    static void PointerAway() { Mouse->SetCursorPos(TPoint{1020, 764}); }
    static void PointerInside(const TForm* form)
    {
        // Centre of the form in screen coordinates: a form at 100, 50 of size 200 x 140 gives 200,
        // 120.
        Mouse->SetCursorPos(TPoint{form->Left() + form->Width() / 2, form->Top() + form->Height() / 2});
    }

    // Sends the messages directly, so the circle's hover handling runs at once whatever the real
    // pointer position is.
    static void Enter(TBoardHighlight* circle) { circle->Perform(CM_MOUSEENTER, 0, 0); }
    static void Leave(TBoardHighlight* circle) { circle->Perform(CM_MOUSELEAVE, 0, 0); }

    static TButton* Button(const TForm* popup, const char* name)
    {
        // Yields null when the popup has no component of that name or it is no TButton; the tests
        // call the result directly, so the name must exist.
        return qobject_cast<TButton*>(popup->FindComponent(QString::fromLatin1(name)));
    }

    // The top-level captions in menu bar order, ampersands included.
    QStringList MenuBarCaptions() const
    {
        QStringList captions;
        for (int i = 0; i < Menu->Items()->Count(); ++i)
            captions.append(Menu->Items()->Items(i)->Caption());
        return captions;
    }

    // Exact caption match, ampersand included; null when no top-level item has it.
    TMenuItem* TypeMenu(const QString& caption) const
    {
        for (int i = 0; i < Menu->Items()->Count(); ++i)
            if (Menu->Items()->Items(i)->Caption() == caption)
                return Menu->Items()->Items(i);
        return nullptr;
    }

    // Counts every screen form with the caption, so the tests can see that a popup is built only
    // once.
    static int FormsCaptioned(const QString& caption)
    {
        int count = 0;
        for (int i = 0; i < Screen->FormCount(); ++i)
            if (Screen->Forms(i)->Caption() == caption)
                ++count;
        return count;
    }

    // The tinting test reads this colour as red 0x20, green 0x50, blue 0x20.
    static constexpr TColor PhotoColor = 0x205020;
    std::unique_ptr<TForm> Main;
    // Menu and Image are owned by Main; these pointers own nothing.
    TMainMenu* Menu = nullptr;
    TBoardImage* Image = nullptr;
};
