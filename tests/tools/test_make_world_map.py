"""Tests of tools/content/make_world_map.py: TopoJSON decoding, the projection and the cut at
the date line. Run by ctest (python3 -m unittest)."""
import math
import os
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "content"))
import make_world_map as wm  # noqa: E402

# Two unit squares side by side sharing the arc x = 1. Quantized with scale 0.5: positions are
# delta-encoded steps of half a unit. Arc 0 is the shared edge from (1, 0) up to (1, 1); arc 1
# the left square's other three sides; arc 2 the right square's.
TOPOLOGY = {
    "type": "Topology",
    "transform": {"scale": [0.5, 0.5], "translate": [0, 0]},
    "arcs": [
        [[2, 0], [0, 2]],                      # (1,0) -> (1,1)
        [[2, 2], [-2, 0], [0, -2], [2, 0]],    # (1,1) -> (0,1) -> (0,0) -> (1,0)
        [[2, 0], [2, 0], [0, 2], [-2, 0]],     # (1,0) -> (2,0) -> (2,1) -> (1,1)
    ],
    "objects": {"countries": {"type": "GeometryCollection", "geometries": [
        {"type": "Polygon", "id": "001", "arcs": [[0, 1]]},
        # The right square walks the shared arc backwards (~0 is arc 0 reversed).
        {"type": "MultiPolygon", "id": "002", "arcs": [[[2, ~0]]]},
    ]}},
}


class DecodingTest(unittest.TestCase):
    def test_quantized_arcs_are_delta_decoded(self):
        arcs = wm.decode_arcs(TOPOLOGY)
        self.assertEqual(arcs[0], [(1.0, 0.0), (1.0, 1.0)])
        self.assertEqual(arcs[1], [(1.0, 1.0), (0.0, 1.0), (0.0, 0.0), (1.0, 0.0)])

    def test_rings_join_arcs_and_follow_reversed_ones(self):
        arcs = wm.decode_arcs(TOPOLOGY)
        left, right = TOPOLOGY["objects"]["countries"]["geometries"]
        [[left_ring]] = wm.decode_rings(arcs, left)
        [[right_ring]] = wm.decode_rings(arcs, right)
        self.assertEqual(left_ring, [(1.0, 0.0), (1.0, 1.0), (0.0, 1.0), (0.0, 0.0)])
        self.assertEqual(right_ring, [(1.0, 0.0), (2.0, 0.0), (2.0, 1.0), (1.0, 1.0)])
        self.assertAlmostEqual(abs(wm.signed_area(left_ring)), 1.0)
        self.assertAlmostEqual(abs(wm.signed_area(right_ring)), 1.0)

    def test_unquantized_arcs_are_taken_as_they_are(self):
        topology = {"arcs": [[[10.5, 20.25], [11, 21]]]}
        self.assertEqual(wm.decode_arcs(topology), [[(10.5, 20.25), (11.0, 21.0)]])


class ProjectionTest(unittest.TestCase):
    def test_origin_symmetry_and_proportions(self):
        self.assertEqual(wm.project(0, 0), (0.0, 0.0))
        for lon, lat in [(30, 10), (120, -45), (179, 80), (45, 60)]:
            x, y = wm.project(lon, lat)
            mx, my = wm.project(-lon, lat)
            self.assertAlmostEqual(x, -mx)
            self.assertAlmostEqual(y, my)
            self.assertAlmostEqual(wm.project(lon, -lat)[1], -y)
        width = 2 * wm.project(180, 0)[0]
        height = 2 * wm.project(0, 90)[1]
        self.assertAlmostEqual(width, wm.MAP_WIDTH)
        # Equal Earth's width is 2.0546 times its height.
        self.assertAlmostEqual(width / height, 2.0546, places=3)

    def test_equal_areas(self):
        # Equal Earth keeps areas: a 10-degree cell near the equator and near the pole differ
        # only as the sphere's cells do.
        def cell(lat):
            corners = [wm.project(0, lat), wm.project(10, lat), wm.project(10, lat + 10), wm.project(0, lat + 10)]
            return abs(wm.signed_area(corners))
        sphere = (math.sin(math.radians(70)) - math.sin(math.radians(60))) / math.sin(math.radians(10))
        self.assertAlmostEqual(cell(60) / cell(0), sphere, delta=0.01)


class DateLineTest(unittest.TestCase):
    def test_a_ring_across_the_date_line_is_cut_in_two(self):
        ring = [(170, 60), (-170, 60), (-170, 70), (170, 70)]
        self.assertTrue(wm.crosses_date_line(ring))
        parts = wm.cut_at_date_line(ring)
        self.assertEqual(len(parts), 2)
        east, west = sorted(parts, key=lambda p: -max(q[0] for q in p))
        self.assertEqual((min(p[0] for p in east), max(p[0] for p in east)), (170, 180))
        self.assertEqual((min(p[0] for p in west), max(p[0] for p in west)), (-180, -170))
        # Each half has the area of its ten degrees.
        self.assertAlmostEqual(abs(wm.signed_area(east)), 100, delta=1e-6)
        self.assertAlmostEqual(abs(wm.signed_area(west)), 100, delta=1e-6)

    def test_a_ring_off_the_line_is_left_alone(self):
        self.assertFalse(wm.crosses_date_line([(10, 0), (20, 0), (20, 10)]))


class SimplificationTest(unittest.TestCase):
    def test_keeps_ends_and_corners_drops_wobble(self):
        line = [(0, 0), (1, 0.0001), (2, 0), (2, 1), (2.0001, 2), (2, 3)]
        self.assertEqual(wm.douglas_peucker(line, 0.01), [(0, 0), (2, 0), (2, 3)])

    def test_closed_arc_keeps_its_shape(self):
        square = [(0, 0), (1, 0), (1, 1), (0, 1), (0, 0)]
        self.assertEqual(wm.douglas_peucker(square, 0.01), square)

    def test_self_touching_rings_are_found(self):
        self.assertTrue(wm.is_simple([(0, 0), (2, 0), (2, 2), (0, 2)]))
        self.assertFalse(wm.is_simple([(0, 0), (2, 2), (2, 0), (0, 2)]))  # a bow tie
        self.assertFalse(wm.is_simple([(0, 0), (2, 0), (1, 1), (2, 2), (0, 2), (1, 1)]))

    def test_label_anchor_is_inside_a_concave_ring(self):
        c_shape = [(-2, -2), (2, -2), (2, -1), (0, -1), (0, 1), (2, 1), (2, 2), (-2, 2)]
        anchor = wm.label_anchor(c_shape)
        self.assertTrue(wm.point_in_ring(anchor, c_shape))
        self.assertLess(anchor[0], 0)  # in the spine, not the notch the box's centre falls in


if __name__ == "__main__":
    unittest.main()
