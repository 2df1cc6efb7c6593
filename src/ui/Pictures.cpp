// The program's pictures. Coordinates are in each picture's design size.
#include "ui/Pictures.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QtMath>

namespace kestramo::ui {

namespace {

// Draws the pictures with painter calls, so they need no image files. PaintPicture picks the
// routine for a TPicture, the routine draws in fixed design coordinates, and TPictureWidget scales
// and centres the result. The helpers share one QPainter and change its pen without putting it
// back, so a routine has to set its own pen after calling them. Later shapes cover earlier ones,
// which makes the order of the calls part of each picture.
const QColor Sky(214, 234, 248);
const QColor Water(52, 120, 200);
const QColor DarkWater(25, 80, 150);
const QColor RootZone(150, 111, 68);
const QColor TransitionZone(196, 160, 110);
const QColor Aquifer(225, 205, 160);
const QColor Plant(60, 140, 50);
const QColor Ink(30, 30, 30);
const QColor DrainColour(120, 60, 140);
const QColor WellColour(90, 90, 90);

// Draws the shaft, then a filled triangle with its tip at the end point. The back corners lie 9
// units from the tip, 0.4 radians to either side of the shaft: for an arrow to the right that is
// 8.3 back and 3.5 up or down. The head does not grow with the line width. Pen and brush are both
// off afterwards.
void Arrow(QPainter& p, QPointF from, QPointF to, const QColor& colour, bool dashed = false,
           qreal width = 2)
{
    QPen pen(colour, width);
    if (dashed) pen.setStyle(Qt::DashLine);
    p.setPen(pen);
    p.drawLine(from, to);
    const qreal angle = std::atan2(to.y() - from.y(), to.x() - from.x());
    const qreal head = 9;
    QPolygonF tip;
    tip << to << to - QPointF(head * std::cos(angle - 0.4), head * std::sin(angle - 0.4))
        << to - QPointF(head * std::cos(angle + 0.4), head * std::sin(angle + 0.4));
    // Without an outline the head keeps its exact size, and a dashed shaft does not give it a
    // dashed edge.
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPolygon(tip);
    p.setBrush(Qt::NoBrush);
}

// A vertical double arrow with its symbol, for a layer thickness.
void Thickness(QPainter& p, qreal x, qreal top, qreal bottom, const QString& symbol)
{
    // Two arrows from the middle give a head at both ends. The 1 unit of space keeps the tips off
    // the layer lines: for 150 to 200 they end at 151 and 199.
    Arrow(p, QPointF(x, (top + bottom) / 2), QPointF(x, top + 1), Ink, false, 1.2);
    Arrow(p, QPointF(x, (top + bottom) / 2), QPointF(x, bottom - 1), Ink, false, 1.2);
    p.setPen(Ink);
    p.drawText(QRectF(x + 4, (top + bottom) / 2 - 9, 40, 18), Qt::AlignLeft | Qt::AlignVCenter, symbol);
}

// Bold is switched on for this text alone and switched off at the end, so a bold font set by the
// caller would come back as normal. The pen keeps the text colour.
void Text(QPainter& p, QRectF r, const QString& text, const QColor& colour = Ink,
          int flags = Qt::AlignCenter, bool bold = false)
{
    QFont f = p.font();
    f.setBold(bold);
    p.setFont(f);
    p.setPen(colour);
    p.drawText(r, flags, text);
    f.setBold(false);
    p.setFont(f);
}

// The base is the foot of the plant, and y grows downwards, so the height is subtracted. The
// leaves sit at fixed shares of the height but keep their size; at height 22 their upper edges are
// 16.5 and 12.1 above the foot.
void Crop(QPainter& p, QPointF base, qreal height, const QColor& colour = Plant)
{
    p.setPen(QPen(colour, 2));
    p.drawLine(base, base - QPointF(0, height));
    p.setBrush(colour);
    p.drawEllipse(QRectF(base.x() - 7, base.y() - height * 0.75, 7, 4));
    p.drawEllipse(QRectF(base.x(), base.y() - height * 0.55, 7, 4));
    p.drawEllipse(QRectF(base.x() - 3, base.y() - height - 4, 6, 7));
    p.setBrush(Qt::NoBrush);
}

void Sun(QPainter& p, QPointF centre, qreal r)
{
    p.setPen(QPen(QColor(240, 170, 20), 2));
    // Twelve rays, 30 degrees apart, start 4 outside the disc and end 11 outside it: from 26 to 33
    // for a radius of 22.
    for (int i = 0; i < 12; ++i) {
        const qreal a = i * M_PI / 6;
        p.drawLine(centre + QPointF(std::cos(a), std::sin(a)) * (r + 4),
                   centre + QPointF(std::cos(a), std::sin(a)) * (r + 11));
    }
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(252, 200, 40));
    p.drawEllipse(centre, r, r);
    p.setBrush(Qt::NoBrush);
}

// The given point is the sharp upper tip. Two mirrored curves meet at the bottom, 1.5 times the
// size lower, so a drop of size 6 is 9 high.
void Drop(QPainter& p, QPointF at, qreal size)
{
    QPainterPath path;
    path.moveTo(at);
    path.cubicTo(at + QPointF(size * 0.6, size * 0.9), at + QPointF(size * 0.5, size * 1.5),
                 at + QPointF(0, size * 1.5));
    path.cubicTo(at + QPointF(-size * 0.5, size * 1.5), at + QPointF(-size * 0.6, size * 0.9), at);
    p.setPen(Qt::NoPen);
    p.setBrush(Water);
    p.drawPath(path);
    p.setBrush(Qt::NoBrush);
}

// Paints from back to front: layers first, then land, water, drains and well, and the labels along
// with each. All positions must stay within 545 by 430, the size DesignSize gives.
void PaintBlockDiagram(QPainter& p)
{
    // The layer edges, top to bottom. Fills, lines and thickness arrows follow them, but several
    // positions further down are plain numbers and have to be moved by hand if an edge changes.
    const qreal surface = 150, rootBottom = 200, transBottom = 290, aquiferBottom = 392;
    const qreal left = 30, right = 515;
    const qreal aEnd = 180, bEnd = 320, sump = 342, well = 472;
    QFont f = p.font();
    // A size in pixels counts in design units here, so the text grows and shrinks with the
    // picture.
    f.setPixelSize(12);
    p.setFont(f);
    const auto leftText = Qt::AlignLeft | Qt::AlignVCenter;

    p.fillRect(QRectF(0, 0, 545, 430), Qt::white);
    p.fillRect(QRectF(left, 0, right - left, surface), Sky);
    p.fillRect(QRectF(left, surface, right - left, rootBottom - surface), RootZone);
    p.fillRect(QRectF(left, rootBottom, right - left, transBottom - rootBottom), TransitionZone);
    p.fillRect(QRectF(left, transBottom, right - left, aquiferBottom - transBottom), Aquifer);
    p.setPen(QPen(Ink, 1));
    p.drawRect(QRectF(left, 0, right - left, aquiferBottom));
    p.drawLine(QPointF(left, rootBottom), QPointF(right, rootBottom));
    p.drawLine(QPointF(left, transBottom), QPointF(right, transBottom));
    // Impermeable base.
    p.fillRect(QRectF(left, aquiferBottom, right - left, 8), QColor(110, 110, 110));
    p.setPen(QPen(Ink, 2));
    p.drawLine(QPointF(left, surface), QPointF(right, surface));

    // The three kinds of land at the surface.
    p.setPen(QPen(Ink, 1, Qt::DotLine));
    p.drawLine(QPointF(aEnd, surface - 40), QPointF(aEnd, rootBottom));
    p.drawLine(QPointF(bEnd, surface - 40), QPointF(bEnd, rootBottom));
    // Plants stand at 70, 92, 114, 136 and 158; the limit of 8 before the border keeps the leaves
    // out of the next area.
    for (qreal x = left + 40; x < aEnd - 8; x += 22) Crop(p, QPointF(x, surface), 22);
    for (qreal x = aEnd + 16; x < bEnd - 8; x += 26) Crop(p, QPointF(x, surface), 16, QColor(120, 160, 40));
    Crop(p, QPointF(400, surface), 9, QColor(150, 150, 80));
    Crop(p, QPointF(432, surface), 7, QColor(150, 150, 80));
    Text(p, QRectF(left + 24, surface + 4, aEnd - left - 24, 16), QStringLiteral("A land"), Qt::white, Qt::AlignCenter, true);
    Text(p, QRectF(aEnd, surface + 4, bEnd - aEnd, 16), QStringLiteral("B land"), Qt::white, Qt::AlignCenter, true);
    // The label runs from 350 to 464, 8 clear of both the drain riser and the well.
    Text(p, QRectF(sump + 8, surface + 4, well - sump - 16, 16), QStringLiteral("U land"), Qt::white, Qt::AlignCenter, true);

    // Layers and their thicknesses.
    Text(p, QRectF(left + 44, surface + 26, 200, 18), QStringLiteral("Root zone"), Qt::white, leftText, true);
    Text(p, QRectF(left + 44, transBottom - 22, 200, 18), QStringLiteral("Transition zone"), Ink, leftText, true);
    Text(p, QRectF(left + 44, aquiferBottom - 22, 200, 18), QStringLiteral("Aquifer"), Ink, leftText, true);
    Thickness(p, left + 12, surface, rootBottom, QStringLiteral("Dr"));
    Thickness(p, left + 12, rootBottom, transBottom, QStringLiteral("Dx"));
    Thickness(p, left + 12, transBottom, aquiferBottom, QStringLiteral("Dq"));

    // Water table.
    const qreal table = 222;
    p.setPen(QPen(DarkWater, 1.5, Qt::DashLine));
    p.drawLine(QPointF(left, table), QPointF(right, table));
    QPolygonF mark;
    // The triangle points down and its tip stops 1 above the water table line.
    mark << QPointF(200, table - 1) << QPointF(192, table - 11) << QPointF(208, table - 11);
    p.setPen(Qt::NoPen);
    p.setBrush(DarkWater);
    p.drawPolygon(mark);
    p.setBrush(Qt::NoBrush);
    Text(p, QRectF(212, table - 19, 100, 16), QStringLiteral("water table"), DarkWater, leftText);

    // Canal: water entering from the left, the bypass Io leaving at the right end.
    const qreal canal = 46, canalEnd = 318;
    p.fillRect(QRectF(left, canal - 6, canalEnd - left, 12), Water);
    // Starts at x = 2, left of the block's edge at 30, so the water is seen to enter from outside.
    Arrow(p, QPointF(2, canal), QPointF(left + 2, canal), Water, false, 3);
    Text(p, QRectF(left + 6, canal - 28, 120, 16), QStringLiteral("canal water"), DarkWater, leftText, true);
    Arrow(p, QPointF(canalEnd, canal), QPointF(canalEnd + 30, canal), Water, false, 3);
    Text(p, QRectF(canalEnd + 34, canal - 9, 40, 18), QStringLiteral("Io"), DarkWater, leftText, true);
    Text(p, QRectF(canalEnd + 34, canal + 7, 70, 14), QStringLiteral("(bypass)"), DarkWater, leftText);

    // Field irrigation of A and B land.
    Arrow(p, QPointF(110, canal + 7), QPointF(110, surface - 30), Water, false, 2.5);
    Text(p, QRectF(116, 80, 50, 16), QStringLiteral("IaA"), DarkWater, leftText, true);
    Arrow(p, QPointF(250, canal + 7), QPointF(250, surface - 26), Water, false, 2.5);
    Text(p, QRectF(256, 80, 50, 16), QStringLiteral("IaB"), DarkWater, leftText, true);

    // Canal percolation down to the ground water.
    Arrow(p, QPointF(296, canal + 7), QPointF(296, table - 4), Water, true, 1.8);
    Text(p, QRectF(300, 166, 30, 16), QStringLiteral("Lc"), DarkWater, leftText, true);

    // Subsurface drains with their discharge Gd, of which Gu is reused.
    const qreal drain = 246;
    p.setPen(QPen(DrainColour, 2));
    p.drawLine(QPointF(84, drain), QPointF(sump, drain));
    p.setBrush(QColor(230, 210, 240));
    // All four circles lie left of the riser at 342, on the pipe that leads to it.
    for (qreal x : {100.0, 170.0, 240.0, 310.0}) p.drawEllipse(QPointF(x, drain), 6, 6);
    p.setBrush(Qt::NoBrush);
    Text(p, QRectF(90, drain + 8, 120, 14), QStringLiteral("drains"), DrainColour, leftText, true);
    p.setPen(QPen(DrainColour, 3));
    // The riser ends 22 above the surface, at 128, where the two arrows for Gu and Gd - Gu both
    // begin.
    p.drawLine(QPointF(sump, drain), QPointF(sump, surface - 22));
    Text(p, QRectF(sump + 6, drain - 22, 30, 16), QStringLiteral("Gd"), DrainColour, leftText, true);
    Arrow(p, QPointF(sump, surface - 22), QPointF(canalEnd - 10, canal + 9), DrainColour, false, 2);
    Text(p, QRectF(sump - 10, 80, 30, 16), QStringLiteral("Gu"), DrainColour, leftText, true);
    Arrow(p, QPointF(sump, surface - 22), QPointF(sump + 40, surface - 44), DrainColour, false, 2);
    Text(p, QRectF(sump + 42, surface - 56, 70, 16), QStringLiteral("Gd - Gu"), DrainColour, leftText, true);

    // A well pumping Gw from the aquifer; Fw.Gw goes to irrigation, the rest away.
    p.fillRect(QRectF(well - 4, surface - 18, 8, 355 - surface + 18), WellColour);
    p.fillRect(QRectF(well - 6, 330, 12, 30), QColor(160, 160, 160));
    p.setPen(QPen(Ink, 1));
    // Six slots, from 333 to 358, fall inside the screen that spans 330 to 360 in the aquifer.
    for (qreal y = 333; y < 360; y += 5) p.drawLine(QPointF(well - 6, y), QPointF(well + 6, y));
    p.fillRect(QRectF(well - 12, surface - 34, 24, 16), WellColour);
    Text(p, QRectF(well - 46, surface - 34, 30, 16), QStringLiteral("Gw"), Ink, Qt::AlignRight | Qt::AlignVCenter, true);
    Arrow(p, QPointF(well, 300), QPointF(well, 262), Water, false, 2);
    p.setPen(QPen(WellColour, 2));
    p.drawLine(QPointF(well, surface - 34), QPointF(well, 16));
    // The pipe runs left above the canal and then turns down at x = 294, ending at 38, just above
    // the canal's upper edge at 40.
    p.drawLine(QPointF(well, 16), QPointF(canalEnd - 24, 16));
    Arrow(p, QPointF(canalEnd - 24, 16), QPointF(canalEnd - 24, canal - 8), WellColour, false, 2);
    Text(p, QRectF(canalEnd + 40, 1, 80, 14), QStringLiteral("Fw.Gw"), Ink, leftText, true);
    Arrow(p, QPointF(well + 12, surface - 26), QPointF(543, surface - 26), WellColour, false, 2);
    Text(p, QRectF(well + 10, surface - 46, 545 - well - 10, 16), QStringLiteral("(1-Fw).Gw"), Ink, leftText);

    // Ground water flows through the aquifer.
    const qreal flow = 362;
    // Both flow arrows cross a side of the block, at 30 and at 515, to show water entering and
    // leaving the area.
    Arrow(p, QPointF(2, flow), QPointF(left + 64, flow), DarkWater, false, 3);
    Text(p, QRectF(left + 68, flow - 9, 30, 18), QStringLiteral("Gi"), DarkWater, leftText, true);
    Arrow(p, QPointF(right - 60, flow), QPointF(543, flow), DarkWater, false, 3);
    Text(p, QRectF(right - 94, flow - 9, 30, 18), QStringLiteral("Go"), DarkWater, Qt::AlignRight | Qt::AlignVCenter, true);

    Text(p, QRectF(0, 404, 545, 24), QStringLiteral("Water balance of the area: symbols of the input data"), Ink, Qt::AlignCenter, true);
}

// Stacks four bands: sky to 170, field to 230, soil to 310 and ground water to 420. A band's fill
// has to come before the things drawn on it.
void PaintIntro(QPainter& p)
{
    const QRectF all(0, 0, 320, 420);
    QLinearGradient sky(0, 0, 0, 170);
    sky.setColorAt(0, QColor(170, 210, 245));
    sky.setColorAt(1, QColor(230, 243, 252));
    p.fillRect(QRectF(0, 0, 320, 170), sky);
    Sun(p, QPointF(262, 48), 22);
    // Rain from a cloud.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(250, 250, 252));
    p.drawEllipse(QRectF(30, 30, 70, 34));
    p.drawEllipse(QRectF(62, 18, 70, 40));
    p.drawEllipse(QRectF(100, 32, 60, 30));
    p.setBrush(Qt::NoBrush);
    // Six drops, 18 apart, alternate between y = 74 and 84.
    for (int i = 0; i < 6; ++i) Drop(p, QPointF(50 + i * 18, 74 + (i % 2) * 10), 6);

    // Field with crops and an irrigation furrow.
    p.fillRect(QRectF(0, 170, 320, 60), QColor(128, 92, 56));
    // Eleven plants, 28 apart, with heights that repeat 26, 32, 38. The water strip drawn next
    // covers their feet.
    for (int i = 0; i < 11; ++i) Crop(p, QPointF(16 + i * 28, 172), 26 + (i % 3) * 6);
    p.fillRect(QRectF(0, 168, 320, 5), Water);

    // Soil profile, water table and ground water.
    p.fillRect(QRectF(0, 230, 320, 80), QColor(188, 150, 102));
    QLinearGradient ground(0, 310, 0, 420);
    ground.setColorAt(0, QColor(150, 185, 220));
    ground.setColorAt(1, QColor(90, 140, 200));
    p.fillRect(QRectF(0, 310, 320, 110), ground);
    p.setPen(QPen(DarkWater, 2, Qt::DashLine));
    p.drawLine(QPointF(0, 310), QPointF(320, 310));
    // Roots.
    p.setPen(QPen(QColor(235, 220, 190), 1));
    for (int i = 0; i < 11; ++i) {
        // Uses the same x as the plants above, so each root pair stays under its plant; change
        // both loops together.
        const QPointF top(16 + i * 28, 230);
        p.drawLine(top, top + QPointF(-5, 22));
        p.drawLine(top, top + QPointF(4, 26));
    }
    // Salt specks in the soil.
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    // The remainders scatter the specks without random numbers, so every repaint gives the same
    // picture. Speck 6 lands at x = 318 % 310 + 6 = 14 and y = 240 + 222 % 64 = 270; y cannot pass
    // 303, which keeps them above the water at 310.
    for (int i = 0; i < 28; ++i) p.drawEllipse(QPointF((i * 53) % 310 + 6, 240 + (i * 37) % 64), 1.6, 1.6);
    p.setBrush(Qt::NoBrush);
    Text(p, QRectF(0, 380, 320, 30), QStringLiteral("water  -  land  -  soil  -  plant"), Qt::white, Qt::AlignCenter, true);
    p.setPen(QPen(QColor(90, 90, 90), 1));
    // One unit less in width and height keeps the right and bottom lines inside the picture.
    p.drawRect(all.adjusted(0, 0, -1, -1));
}

// The two curves are fixed shapes, not results of a run. They start at x = 32, just right of the
// axis, and the plant and drops stay below the chart.
void PaintOutputDecor(QPainter& p)
{
    p.fillRect(QRectF(0, 0, 220, 220), QColor(245, 248, 240));
    // A small chart of salinity over the time steps, above a sprouting plant.
    p.setPen(QPen(Ink, 1.5));
    p.drawLine(QPointF(30, 20), QPointF(30, 130));
    p.drawLine(QPointF(30, 130), QPointF(200, 130));
    QPainterPath curve;
    curve.moveTo(32, 60);
    curve.cubicTo(80, 40, 110, 110, 198, 100);
    p.setPen(QPen(QColor(200, 60, 40), 2.5));
    p.drawPath(curve);
    QPainterPath level;
    level.moveTo(32, 115);
    level.cubicTo(90, 120, 130, 80, 198, 70);
    p.setPen(QPen(Water, 2.5, Qt::DashLine));
    p.drawPath(level);
    p.fillRect(QRectF(20, 160, 190, 50), QColor(150, 111, 68));
    Crop(p, QPointF(115, 162), 34);
    Drop(p, QPointF(70, 140), 7);
    Drop(p, QPointF(160, 144), 7);
}

void PaintSaltDecor(QPainter& p)
{
    p.fillRect(QRectF(0, 0, 142, 168), QColor(236, 242, 248));
    p.fillRect(QRectF(0, 110, 142, 58), QColor(170, 128, 84));
    // Salt crust at the surface and crystals.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(250, 250, 250));
    // Grains 10 wide at steps of 15 leave gaps of 5. Their tops vary from 104 to 106, so each one
    // straddles the soil surface at 110.
    for (int i = 0; i < 9; ++i) p.drawRect(QRectF(6 + i * 15, 104 + (i % 3), 10, 7));
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(120, 140, 170), 1.5));
    for (int i = 0; i < 3; ++i) {
        const QPointF c(36 + i * 36, 50 + (i % 2) * 14);
        // Each line runs through the centre in both directions, so three lines at steps of 60
        // degrees make a star with six points.
        for (int k = 0; k < 3; ++k) {
            const qreal a = k * M_PI / 3;
            p.drawLine(c + QPointF(std::cos(a), std::sin(a)) * 12, c - QPointF(std::cos(a), std::sin(a)) * 12);
        }
    }
    Crop(p, QPointF(110, 106), 22, QColor(140, 150, 60));
}

}  // namespace

// These sizes must match the coordinates used in the paint routines: a smaller size would push
// drawing past the area that the widget fits and centres. The last return serves a value outside
// the listed pictures.
QSize DesignSize(TPicture picture)
{
    switch (picture) {
    case TPicture::Intro: return {320, 420};
    case TPicture::BlockDiagram: return {545, 430};
    case TPicture::OutputDecor: return {220, 220};
    case TPicture::SaltDecor: return {142, 168};
    }
    return {100, 100};
}

// Draws in design units and sets no scale, so the caller has to set the transformation first.
void PaintPicture(TPicture picture, QPainter& p)
{
    p.setRenderHint(QPainter::Antialiasing);
    switch (picture) {
    case TPicture::Intro: PaintIntro(p); break;
    case TPicture::BlockDiagram: PaintBlockDiagram(p); break;
    case TPicture::OutputDecor: PaintOutputDecor(p); break;
    case TPicture::SaltDecor: PaintSaltDecor(p); break;
    }
}

TPictureWidget::TPictureWidget(TPicture picture, QWidget* parent) : QWidget(parent), Kind(picture)
{
    // Half the design size is the least at which a layout may place the picture; paintEvent scales
    // it to whatever size it gets.
    setMinimumSize(DesignSize(picture) / 2);
}

void TPictureWidget::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QSize design = DesignSize(Kind);
    // The smaller ratio fits the whole picture without distortion. A 220 by 220 picture in a 440
    // by 330 widget gets 1.5, not 2, and is 330 wide with 55 free on each side. The qreal casts
    // prevent whole-number division.
    const qreal scale = std::min(width() / qreal(design.width()), height() / qreal(design.height()));
    // Moving before scaling keeps the offset in widget pixels; in the other order it would be
    // scaled too.
    p.translate((width() - design.width() * scale) / 2, (height() - design.height() * scale) / 2);
    p.scale(scale, scale);
    PaintPicture(Kind, p);
}

// Draws the icon on a grid of 64 by 64 and scales that to the wanted size, so 32 gives a factor of
// 0.5.
QPixmap IconPixmap(int size)
{
    QPixmap pixmap(size, size);
    // A new pixmap has undefined content, and the corners outside the rounded square are not
    // painted later.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 64.0, size / 64.0);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(214, 234, 248));
    p.drawRoundedRect(QRectF(2, 2, 60, 60), 10, 10);
    p.setBrush(QColor(150, 111, 68));
    p.drawRect(QRectF(2, 38, 60, 12));
    p.setBrush(Water);
    p.drawRect(QRectF(2, 50, 60, 10));
    Crop(p, QPointF(32, 38), 26);
    // The painter has to release the pixmap before it is returned; its destructor would run too
    // late for that.
    p.end();
    return pixmap;
}

}  // namespace kestramo::ui
