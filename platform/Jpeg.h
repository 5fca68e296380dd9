#pragma once

#include "platform/Graphics.h"

#include <memory>

class TJpegDecoder;

// A JPEG picture, decoded with libjpeg when its data is loaded. Corrupt or truncated data raises
// EInvalidGraphic and leaves the image as it was; it never ends the process.
//
// Loading reads every scan of the data, which is where every fault shows, and knows the picture's size
// from then on. Turning what was read into pixels cannot fail any more and runs on a worker thread while
// the program goes on building its windows; whatever needs the pixels (drawing, Image(), Assign) waits
// for it.
class TJPEGImage : public TGraphic {
    Q_OBJECT
public:
    TJPEGImage();
    ~TJPEGImage() override;

    int Width() const override { return FImage.width(); }
    int Height() const override { return FImage.height(); }
    void Draw(TCanvas* canvas, const TRect& dest) const override;
    void LoadFromData(const QByteArray& data) override;
    QByteArray SaveToData() const override { return FData; }
    void Assign(const TPersistent* source) override;
    // The decoded pixels, 32 bits per pixel.
    const QImage& Image() const;

private:
    // Waits for the worker that writes FImage's pixels, if one is still running.
    void FinishOutput() const;

    QByteArray FData;
    QImage FImage;
    mutable std::unique_ptr<TJpegDecoder> FDecoder;
};

// Decodes JPEG data into a 32-bit image; raises EInvalidGraphic with libjpeg's reason on failure.
QImage DecodeJpeg(const QByteArray& data);
