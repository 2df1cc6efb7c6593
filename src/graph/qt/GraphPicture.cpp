// The graph as a picture; see GraphPicture.h.
#include "graph/qt/GraphPicture.h"

#include "graph/qt/QtSurface.h"

#include <QFile>
#include <QPainter>
#include <QSaveFile>
#include <QSvgGenerator>

namespace kestramo {

namespace {

QString ToPath(const std::string& path)
{
    return QString::fromStdString(path);
}

bool SaveImage(const QImage& image, const std::string& path, const char* format)
{
    QSaveFile file(ToPath(path));
    if (!file.open(QIODevice::WriteOnly)) return false;
    if (!image.save(&file, format)) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

}  // namespace

QImage NewGraphImage()
{
    QImage image(GraphWidth, GraphHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

TGraphResult DrawGraphOnImage(QImage& image, const TOutputGroup& d, TGraphScaling& s, Prompts& prompts,
                              char decimalSeparator)
{
    QPainter painter(&image);
    TQtSurface surface(painter, image.width(), image.height());
    return DrawGraph(d, s, surface, prompts, decimalSeparator);
}

bool WriteGraphSvg(const std::string& path, const TOutputGroup& d, TGraphScaling& s, Prompts& prompts,
                   char decimalSeparator, TGraphResult& result)
{
    QSaveFile file(ToPath(path));
    if (!file.open(QIODevice::WriteOnly)) return false;
    QSvgGenerator generator;
    generator.setOutputDevice(&file);
    generator.setSize(QSize(GraphWidth, GraphHeight));
    generator.setViewBox(QRect(0, 0, GraphWidth, GraphHeight));
    generator.setTitle(QString::fromLatin1(d.GroupKey.data(), static_cast<qsizetype>(d.GroupKey.size())));
    {
        QPainter painter(&generator);
        TQtSurface surface(painter, GraphWidth, GraphHeight);
        result = DrawGraph(d, s, surface, prompts, decimalSeparator);
    }
    return file.commit();
}

bool SaveGraphBmp(const QImage& image, const std::string& path)
{
    // Qt writes 24-bit BMP files from 32-bit RGB images.
    return SaveImage(image.convertToFormat(QImage::Format_RGB32), path, "BMP");
}

bool SaveGraphPng(const QImage& image, const std::string& path)
{
    return SaveImage(image, path, "PNG");
}

bool LoadGraphBmp(const std::string& path, QImage& image)
{
    QImage loaded;
    if (!loaded.load(ToPath(path), "BMP")) return false;
    image = loaded.convertToFormat(QImage::Format_RGB32);
    return true;
}

}  // namespace kestramo
