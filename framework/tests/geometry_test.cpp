// CPoint, CSize and CRect, with the Windows rectangle rules (exclusive right
// and bottom edges, empty operands). In the Windows build every set operation
// is also checked against the system's own function.
#include <gtest/gtest.h>

#include "framework/afxgeom.h"

static std::ostream& operator<<(std::ostream& os, const RECT& r) {
  return os << "(" << r.left << "," << r.top << "," << r.right << "," << r.bottom << ")";
}

TEST(GeometryTest, PointsAndSizesFromMessageWords) {
  CPoint p((DWORD)0xFFFE0003);  // x = 3, y = -2
  EXPECT_EQ(3, p.x);
  EXPECT_EQ(-2, p.y);
  CPoint q = p + CSize(1, 1);
  EXPECT_EQ(CPoint(4, -1), q);
  CSize d = q - p;
  EXPECT_EQ(CSize(1, 1), d);
  EXPECT_EQ(CPoint(-3, 2), -p);
  q -= CSize(4, 4);
  EXPECT_EQ(CPoint(0, -5), q);
  q.Offset(1, 2);
  EXPECT_EQ(CPoint(1, -3), q);
}

TEST(GeometryTest, RectangleBasics) {
  CRect r(10, 20, 40, 60);
  EXPECT_EQ(30, r.Width());
  EXPECT_EQ(40, r.Height());
  EXPECT_EQ(CSize(30, 40), r.Size());
  EXPECT_EQ(CPoint(25, 40), r.CenterPoint());
  r.TopLeft() = CPoint(0, 0);  // the corners alias the fields
  r.BottomRight().x = 5;
  EXPECT_EQ(CRect(0, 0, 5, 60), r);

  struct Hit {
    int x, y;
    bool in;
  } hits[] = {{0, 0, true}, {4, 59, true}, {5, 10, false}, {2, 60, false}, {-1, 3, false}};
  for (const Hit& h : hits) EXPECT_EQ(h.in, (bool)r.PtInRect(CPoint(h.x, h.y))) << h.x << "," << h.y;

  EXPECT_TRUE(CRect(5, 5, 5, 9).IsRectEmpty());
  EXPECT_TRUE(CRect(5, 5, 4, 9).IsRectEmpty());
  EXPECT_FALSE(CRect(5, 5, 4, 9).IsRectNull());
  EXPECT_TRUE(CRect().IsRectNull());

  CRect n(40, 60, 10, 20);
  n.NormalizeRect();
  EXPECT_EQ(CRect(10, 20, 40, 60), n);

  CRect m(10, 10, 20, 20);
  m.InflateRect(2, 3);
  EXPECT_EQ(CRect(8, 7, 22, 23), m);
  m.DeflateRect(1, 2, 3, 4);
  EXPECT_EQ(CRect(9, 9, 19, 19), m);
  m.OffsetRect(-9, 1);
  EXPECT_EQ(CRect(0, 10, 10, 20), m);
  EXPECT_EQ(CRect(1, 12, 11, 22), m + CPoint(1, 2));
  EXPECT_EQ(CRect(-1, 8, 9, 18), m - CSize(1, 2));
  CRect edge(1, 1, 1, 1);
  EXPECT_EQ(CRect(-1, 9, 11, 21), m + &edge);
  m += CPoint(5, 5);
  EXPECT_EQ(CRect(5, 15, 15, 25), m);
}

TEST(GeometryTest, SetOperationsFollowTheWindowsRules) {
  struct Case {
    RECT a, b;
    RECT inter;
    BOOL interOk;
    RECT uni;
    RECT sub;
    BOOL subOk;
  } cases[] = {
      // overlapping
      {{0, 0, 10, 10}, {5, 5, 15, 15}, {5, 5, 10, 10}, TRUE, {0, 0, 15, 15}, {0, 0, 10, 10}, TRUE},
      // touching edges do not intersect
      {{0, 0, 10, 10}, {10, 0, 20, 10}, {0, 0, 0, 0}, FALSE, {0, 0, 20, 10}, {0, 0, 10, 10}, TRUE},
      // b covers a's right half over its full height: the rest is a rectangle
      {{0, 0, 10, 10}, {5, -5, 20, 20}, {5, 0, 10, 10}, TRUE, {0, -5, 20, 20}, {0, 0, 5, 10}, TRUE},
      // b covers a's top over its full width
      {{0, 0, 10, 10}, {-1, -1, 11, 4}, {0, 0, 10, 4}, TRUE, {-1, -1, 11, 10}, {0, 4, 10, 10}, TRUE},
      // b inside a: the rest is not a rectangle, a stays
      {{0, 0, 10, 10}, {2, 2, 4, 4}, {2, 2, 4, 4}, TRUE, {0, 0, 10, 10}, {0, 0, 10, 10}, TRUE},
      // b covers a completely
      {{2, 2, 4, 4}, {0, 0, 10, 10}, {2, 2, 4, 4}, TRUE, {0, 0, 10, 10}, {0, 0, 0, 0}, FALSE},
      // an empty operand contributes nothing to a union
      {{0, 0, 10, 10}, {50, 50, 50, 60}, {0, 0, 0, 0}, FALSE, {0, 0, 10, 10}, {0, 0, 10, 10}, TRUE},
      {{3, 3, 3, 3}, {50, 50, 50, 60}, {0, 0, 0, 0}, FALSE, {0, 0, 0, 0}, {0, 0, 0, 0}, FALSE},
  };
  for (const Case& c : cases) {
    CRect r;
    EXPECT_EQ(c.interOk, r.IntersectRect(&c.a, &c.b)) << c.a << c.b;
    EXPECT_EQ(CRect(c.inter), r) << c.a << c.b;
    EXPECT_EQ(CRect(c.inter), CRect(c.a) & c.b);
    r.UnionRect(&c.a, &c.b);
    EXPECT_EQ(CRect(c.uni), r) << c.a << c.b;
    EXPECT_EQ(CRect(c.uni), CRect(c.a) | c.b);
    EXPECT_EQ(c.subOk, r.SubtractRect(&c.a, &c.b)) << c.a << c.b;
    EXPECT_EQ(CRect(c.sub), r) << c.a << c.b;
#ifdef _WIN32
    RECT w;
    ::IntersectRect(&w, &c.a, &c.b);
    EXPECT_EQ(CRect(w), CRect(c.a) & c.b) << "system intersection " << c.a << c.b;
    ::UnionRect(&w, &c.a, &c.b);
    EXPECT_EQ(CRect(w), CRect(c.a) | c.b) << "system union " << c.a << c.b;
    ::SubtractRect(&w, &c.a, &c.b);
    CRect mine;
    mine.SubtractRect(&c.a, &c.b);
    EXPECT_EQ(CRect(w), mine) << "system subtraction " << c.a << c.b;
#endif
  }
  CRect acc(0, 0, 4, 4);
  acc |= CRect(2, 2, 8, 8);
  acc &= CRect(1, 1, 6, 6);
  EXPECT_EQ(CRect(1, 1, 6, 6), acc);
}
