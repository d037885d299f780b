#include "widgets/icons/Glyph.h"

#include <QImage>
#include <QPixmap>
#include <QTest>

namespace {

constexpr int kSide = 32;

QImage Picture(Glyph glyph, QIcon::Mode mode = QIcon::Normal)
{
    return GlyphIcon(glyph)
        .pixmap(QSize(kSide, kSide), mode)
        .toImage()
        .convertToFormat(QImage::Format_ARGB32);
}

int InkedPixels(const QImage& image)
{
    int inked = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > 0) ++inked;
    return inked;
}

int LargestAlpha(const QImage& image)
{
    int largest = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            largest = std::max(largest, qAlpha(image.pixel(x, y)));
    return largest;
}

} // namespace

class GlyphTableQTest : public QObject
{
    Q_OBJECT
private slots:
    void everyGlyphDrawsAPictureOfItsOwnFadedWhenDisabled()
    {
        std::vector<QImage> pictures;
        for (int g = 0; g < int(Glyph::Count); ++g) {
            const Glyph glyph = Glyph(g);
            const QImage picture = Picture(glyph);
            QCOMPARE(picture.size(), QSize(kSide, kSide));
            // A glyph that its set's drawing does not know stays blank.
            QVERIFY2(InkedPixels(picture) > kSide, qPrintable(QString::number(g)));
            QVERIFY2(LargestAlpha(Picture(glyph, QIcon::Disabled)) < LargestAlpha(picture),
                     qPrintable(QString::number(g)));
            for (size_t other = 0; other < pictures.size(); ++other)
                QVERIFY2(pictures[other] != picture,
                         qPrintable(QStringLiteral("%1 draws as %2").arg(g).arg(other)));
            pictures.push_back(picture);
        }
        QVERIFY(GlyphIcon(Glyph::Count).isNull());
    }
};

QTEST_MAIN(GlyphTableQTest)
#include "GlyphTableQTest.moc"
