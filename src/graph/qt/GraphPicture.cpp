// The graph as a picture; see GraphPicture.h.
#include "graph/qt/GraphPicture.h"

#include "graph/qt/QtSurface.h"

#include "common/Errors.h"
#include "common/SafeWrite.h"

#include <QBuffer>
#include <QFile>
#include <QPainter>
#include <QSvgGenerator>

namespace kestramo {

namespace {

// QString::fromStdString reads the bytes as UTF-8, so the path has to be given in that encoding.
QString ToPath(const std::string& path)
{
    return QString::fromStdString(path);
}

// Encodes into memory, so that SaveBytes has the whole file in hand before it touches the disk.
// The result of save is not passed on: an image that Qt cannot encode, such as a null one, leaves
// the bytes empty, and SaveBytes answers empty bytes with false.
std::string ImageBytes(const QImage& image, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes.toStdString();
}

// Replaces the file (a link's target) once the new one is complete; false when it cannot.
bool SaveBytes(const std::string& path, const std::string& bytes)
{
    try {
        // Empty bytes mean that nothing was encoded. Stopping before the write keeps a file that
        // is already there.
        if (bytes.empty()) return false;
        WriteFileSafely(path, bytes);
        return true;
    } catch (const KestramoError&) {
        // Only the program's own errors become false; another exception, such as a failed
        // allocation, goes on to the caller.
        return false;
    }
}

}  // namespace

QImage NewGraphImage()
{
    QImage image(GraphWidth, GraphHeight, QImage::Format_RGB32);
    // A new QImage has undefined pixels, so it must be filled before anything is drawn on it.
    image.fill(Qt::white);
    return image;
}

TGraphResult DrawGraphOnImage(QImage& image, const TOutputGroup& d, TGraphScaling& s, Prompts& prompts,
                              char decimalSeparator, const std::vector<TGroupPoint>& points)
{
    // The surface keeps a reference to this painter, so the painter is declared first and
    // destroyed last. Its end on return also frees the image for the caller to save or paint
    // again.
    QPainter painter(&image);
    TQtSurface surface(painter, image.width(), image.height());
    return DrawGraph(d, s, surface, prompts, decimalSeparator, points);
}

bool WriteGraphSvg(const std::string& path, const TOutputGroup& d, TGraphScaling& s, Prompts& prompts,
                   char decimalSeparator, TGraphResult& result, const std::vector<TGroupPoint>& points)
{
    // The picture is made in full before SaveBytes starts, which is why result is set even when
    // the write fails.
    return SaveBytes(path, GraphSvgBytes(d, s, prompts, decimalSeparator, result, points));
}

std::string GraphSvgBytes(const TOutputGroup& d, TGraphScaling& s, Prompts& prompts, char decimalSeparator,
                          TGraphResult& result, const std::vector<TGroupPoint>& points)
{
    QByteArray bytes;
    QBuffer file(&bytes);
    file.open(QIODevice::WriteOnly);
    QSvgGenerator generator;
    generator.setOutputDevice(&file);
    generator.setSize(QSize(GraphWidth, GraphHeight));
    // With a view box equal to the size, one unit of the drawing is one pixel of the picture.
    generator.setViewBox(QRect(0, 0, GraphWidth, GraphHeight));
    // The key is passed with its length, so it needs no closing zero, and Latin-1 gives every byte
    // a character.
    generator.setTitle(QString::fromLatin1(d.GroupKey.data(), static_cast<qsizetype>(d.GroupKey.size())));
    {
        // The generator completes the document when its painter ends. The inner block makes that
        // happen before the buffer is closed and its bytes are taken.
        QPainter painter(&generator);
        TQtSurface surface(painter, GraphWidth, GraphHeight);
        result = DrawGraph(d, s, surface, prompts, decimalSeparator, points);
    }
    file.close();
    return bytes.toStdString();
}

std::string GraphBmpBytes(const QImage& image)
{
    // Qt writes 24-bit BMP files from 32-bit RGB images.
    return ImageBytes(image.convertToFormat(QImage::Format_RGB32), "BMP");
}

std::string GraphPngBytes(const QImage& image)
{
    return ImageBytes(image, "PNG");
}

bool SaveGraphBmp(const QImage& image, const std::string& path)
{
    return SaveBytes(path, GraphBmpBytes(image));
}

bool SaveGraphPng(const QImage& image, const std::string& path)
{
    return SaveBytes(path, GraphPngBytes(image));
}

// Holds the pixels as one embedded picture, unlike GraphSvgBytes, which draws the lines and texts
// anew. It therefore also serves an image whose group data is no longer at hand.
bool SaveImageSvg(const QImage& image, const std::string& path)
{
    QByteArray bytes;
    QBuffer file(&bytes);
    file.open(QIODevice::WriteOnly);
    QSvgGenerator generator;
    generator.setOutputDevice(&file);
    generator.setSize(image.size());
    generator.setViewBox(QRect(QPoint(0, 0), image.size()));
    {
        QPainter painter(&generator);
        painter.drawImage(0, 0, image);
    }
    file.close();
    return SaveBytes(path, bytes.toStdString());
}

bool LoadGraphBmp(const std::string& path, QImage& image)
{
    QImage loaded;
    if (!loaded.load(ToPath(path), "BMP")) return false;
    // A bitmap with a palette loads as an indexed image, which QPainter cannot draw on; the
    // conversion makes it fit for DrawGraphOnImage.
    image = loaded.convertToFormat(QImage::Format_RGB32);
    return true;
}

}  // namespace kestramo
