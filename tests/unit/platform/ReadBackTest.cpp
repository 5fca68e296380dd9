// A windowless control reads back what was drawn under it: what it reads is what the current paint drew,
// also where the part of the window being painted cuts through the control.

#include "platform/Forms.h"
#include "platform/Graphics.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

namespace {

// A box that fills itself with a colour that can change without asking for a repaint.
class TFilledBox : public TWinControl {
public:
    using TWinControl::TWinControl;
    TColor Fill = clRed;

protected:
    void PaintWindow(TCanvas* canvas) override
    {
        canvas->Brush()->SetColor(Fill);
        canvas->FillRect(ClientRect());
    }
    bool DrawsContent() const override { return true; }
};

// Reads, as it paints, the pixels under its top-left and bottom-right corners.
class TReader : public TGraphicControl {
public:
    using TGraphicControl::TGraphicControl;
    TColor TopLeft = clNone;
    TColor BottomRight = clNone;

protected:
    void Paint() override
    {
        TopLeft = Canvas()->Pixel(0, 0);
        BottomRight = Canvas()->Pixel(Width() - 1, Height() - 1);
    }
};

void Flush()
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

TEST(ReadBack, IsWhatThePaintDrewAlsoWhereThePaintedPartCutsThroughTheControl)
{
    TForm form(nullptr);
    form.SetClientSize(200, 200);
    auto* box = new TFilledBox(&form);
    box->SetParent(&form);
    box->SetBounds(10, 10, 120, 120);
    auto* reader = new TReader(&form);
    reader->SetParent(box);
    reader->SetBounds(40, 40, 40, 40);
    form.Show();
    Flush();
    ASSERT_EQ(reader->TopLeft, clRed);
    ASSERT_EQ(reader->BottomRight, clRed);

    // Only the box's top-left part is painted again, up to the middle of the reader.
    box->Fill = clBlue;
    box->RepaintBox(Rect(0, 0, 60, 60));
    EXPECT_EQ(reader->TopLeft, clBlue);
    EXPECT_EQ(reader->BottomRight, clBlue);

    // All of it.
    box->Fill = clLime;
    box->Repaint();
    EXPECT_EQ(reader->TopLeft, clLime);
    EXPECT_EQ(reader->BottomRight, clLime);
}

} // namespace
