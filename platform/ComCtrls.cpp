/*
 * Windowed rich-text box and status bar that keep their state in fields and mirror it onto a
 * native handle. Each setter stores its value and pushes it only when FHandle exists, and
 * InitializeHandle pushes everything stored once the handle is made, so properties may be set
 * before or after the window exists. The rich-text box owns its QTextDocument and hands the same
 * object to the handle each time it is reloaded; the status bar rebuilds its whole panel list on
 * every change.
 */
#include "platform/ComCtrls.h"

#include "platform/RichText.h"

#include <QTextDocument>

TRichEdit::TRichEdit(TComponent* owner) : TWinControl(owner), FDocument(std::make_unique<QTextDocument>())
{
    SetBounds(0, 0, 185, 89);
    SetTabStop(true);
    SetColor(clWindow);
    // Without csSetCaption a rename leaves the caption alone, and AccessibleName takes the
    // enclosing form's caption instead.
    SetControlStyle(ControlStyle() & ~csSetCaption);
}

TRichEdit::~TRichEdit() = default;

std::unique_ptr<WindowHandle> TRichEdit::CreateHandleObject()
{
    return CreateRichEditHandle(*this);
}

void TRichEdit::InitializeHandle()
{
    TWinControl::InitializeHandle();
    Rich()->SetReadOnly(FReadOnly);
    // ssBoth turns on both bars, ssNone neither.
    Rich()->SetScrollBars(FScrollBars == ssHorizontal || FScrollBars == ssBoth,
                          FScrollBars == ssVertical || FScrollBars == ssBoth);
    Rich()->SetDocument(*FDocument);
}

void TRichEdit::SetReadOnly(bool readOnly)
{
    FReadOnly = readOnly;
    if (FHandle)
        Rich()->SetReadOnly(readOnly);
}

void TRichEdit::SetScrollBars(TScrollStyle scrollBars)
{
    FScrollBars = scrollBars;
    if (FHandle)
        Rich()->SetScrollBars(scrollBars == ssHorizontal || scrollBars == ssBoth,
                              scrollBars == ssVertical || scrollBars == ssBoth);
}

QString TRichEdit::AccessibleName() const
{
    return WindowCaptionOf(*this);
}

void TRichEdit::LoadRichText(const QString& source)
{
    // The same owned document is refilled and then handed to the handle again, so the window shows
    // the new content.
    ReadRichText(source, *FDocument);
    if (FHandle)
        Rich()->SetDocument(*FDocument);
}

TStatusBar::TStatusBar(TComponent* owner) : TWinControl(owner)
{
    SetBounds(0, 0, 185, 19);
    SetColor(clBtnFace);
    SetAlign(alBottom);
    SetControlStyle(ControlStyle() & ~csSetCaption);
}

TStatusPanel& TStatusBar::AddPanel()
{
    // A new panel has width 50 and a lowered bevel; the returned reference lasts only until the
    // next AddPanel, which may move the vector.
    FPanels.emplace_back();
    PanelsChanged();
    return FPanels.back();
}

void TStatusBar::PanelsChanged()
{
    // Without a handle nothing is sent; InitializeHandle calls this once the window exists.
    if (!FHandle)
        return;
    std::vector<StatusPanelData> panels;
    // Simple mode sends one panel of width -1 with no bevel; the stored panels are kept but not
    // shown until it is turned off.
    if (FSimplePanel) {
        panels.push_back(StatusPanelData{FSimpleText, -1, false});
    } else {
        for (const TStatusPanel& panel : FPanels)
            panels.push_back(StatusPanelData{panel.Text, panel.Width, panel.Bevel != pbNone});
    }
    Bar()->SetPanels(panels);
}

void TStatusBar::SetSimplePanel(bool simplePanel)
{
    FSimplePanel = simplePanel;
    PanelsChanged();
}

void TStatusBar::SetSimpleText(const QString& text)
{
    FSimpleText = text;
    PanelsChanged();
}

std::unique_ptr<WindowHandle> TStatusBar::CreateHandleObject()
{
    return CreateStatusBarHandle(*this);
}

void TStatusBar::InitializeHandle()
{
    TWinControl::InitializeHandle();
    PanelsChanged();
}

REGISTER_COMPONENT_CLASS(TRichEdit);
REGISTER_COMPONENT_CLASS(TStatusBar);
