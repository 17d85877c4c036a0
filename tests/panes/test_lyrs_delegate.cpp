// The layer table's delegate paints up to three icons into a cell: left, right and centred.
#include "panes/jov_lyrs.h"
#include "panes_fixture.h"

#include <QPainter>
#include <QStandardItemModel>

namespace {

// Tests fill the one-cell model, let the delegate paint into an off-screen image and then measure
// the result by colour, so the icons are plain colours that differ from the white background.
class DelegateTest : public PaneTest {
protected:
    // Paints cell (0, 0) of the model into a white image of the cell's size.
    QImage paintCell(const QRect& rect) {
        // Adding the cell's offset keeps image and cell coordinates equal: a 100 x 20 cell at (20,
        // 0) gives a 120 x 20 image, and column 23 is the same in both.
        QImage image(rect.size() + QSize(rect.left(), rect.top()), QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        QStyleOptionViewItem option;
        option.rect = rect;
        option.state = QStyle::State_Enabled;
        delegate.paint(&painter, option, model.index(0, 0));
        return image;
    }
    static QPixmap solid(QSize size, QColor colour) {
        QPixmap p(size);
        p.fill(colour);
        return p;
    }
    // The columns of row y where the image has colour c.
    static QPair<int, int> span(const QImage& image, int y, QRgb c) {
        // Both stay -1 when nothing matches. Only the outermost matches are kept, so a gap between
        // them does not show.
        int first = -1, last = -1;
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & 0xffffff) == (c & 0xffffff)) {
                if (first < 0) first = x;
                last = x;
            }
        return {first, last};
    }

    QStandardItemModel model{1, 1};
    ItemWithIcons delegate;
};

TEST_F(DelegateTest, PlacesTheThreeIconsLeftRightAndCentre) {
    QStandardItem* item = new QStandardItem;
    item->setData(solid({10, 8}, Qt::red), LeftIconRole);
    item->setData(solid({10, 8}, Qt::blue), RightIconRole);
    item->setData(solid({6, 6}, Qt::green), CentreIconRole);
    // The model takes ownership of the item here.
    model.setItem(0, 0, item);
    const QRect cell(20, 0, 100, 20);
    const QImage image = paintCell(cell);
    // The margin is 3 pixels: columns 20 to 22 stay free and the 10 pixel icon fills 23 to 32.
    EXPECT_EQ(span(image, 10, qRgb(255, 0, 0)), qMakePair(cell.left() + 3, cell.left() + 12));
    // QRect::right() is left + width - 1, here 119, so blue fills columns 107 to 116.
    EXPECT_EQ(span(image, 10, qRgb(0, 0, 255)), qMakePair(cell.right() - 12, cell.right() - 3));
    const QPair<int, int> centre = span(image, 10, qRgb(0, 255, 0));
    EXPECT_EQ(centre.second - centre.first + 1, 6);
    // An even width cannot sit exactly on a centre column. With the centre at 69, columns 66 to 71
    // add up to 137 and 67 to 72 to 139; either is 1 away from 138.
    EXPECT_LE(qAbs(centre.first + centre.second - 2 * cell.center().x()), 1);
}

TEST_F(DelegateTest, ALeftIconIsCutToANarrowCell) {
    QStandardItem* item = new QStandardItem;
    item->setData(solid({16, 8}, Qt::red), LeftIconRole);
    model.setItem(0, 0, item);
    const QImage image = paintCell(QRect(0, 0, 10, 20));
    // After the 3 pixel margin, 7 of the icon's 16 columns fit into columns 0 to 9, unscaled.
    EXPECT_EQ(span(image, 10, qRgb(255, 0, 0)), qMakePair(3, 9));
}

TEST_F(DelegateTest, ResourcePathsArePaintedAndOtherValuesIgnored) {
    QStandardItem* item = new QStandardItem;
    item->setData(QStringLiteral(":/resview/Resources/BallBlack.png"), CentreIconRole);
    item->setData(QStringLiteral(":/resview/Resources/no_such.png"), LeftIconRole);
    item->setData(42, RightIconRole);
    model.setItem(0, 0, item);
    const QRect cell(0, 0, 60, 40);
    const QImage image = paintCell(cell);
    const QImage expected = QPixmap(QStringLiteral(":/resview/Resources/BallBlack.png")).toImage();
    ASSERT_FALSE(expected.isNull());
    QRect place(QPoint(0, 0), expected.size());
    place.moveCenter(cell.center());
    // Without this count the test would also pass if nothing were painted, as the position check
    // runs for non-white pixels only.
    int differing = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != qRgb(255, 255, 255)) {
                ++differing;
                EXPECT_TRUE(place.contains(x, y)) << x << "," << y;
            }
    EXPECT_GT(differing, 0);
}

}  // namespace
