#!/usr/bin/env python3
"""Writes assets/map/world_map.json: the world map's land, drawn from Natural Earth's country
shapes (the npm package world-atlas, TopoJSON), projected once with the Equal Earth projection
and scaled to about 36 world units across.

Shared borders are simplified once, as arcs, before the rings are put together, so neighbours
keep exactly the same border line. Antarctica is left out, holes are dropped (the countries
inside them are drawn on top), and rings too small to see at the closest zoom are dropped.
`--check` writes nothing and exits 1 when the file is not what this script makes."""
import json
import math
import os
import sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
SOURCE = os.path.join(ROOT, "node_modules", "world-atlas", "countries-50m.json")
OUTPUT = os.path.join(ROOT, "assets", "map", "world_map.json")

MAP_WIDTH = 36.0  # world units from the date line west to the date line east
# At the closest zoom (orthographic size 2 on a 1080-pixel screen) a world unit is 270 pixels:
# a border may stray 0.4 pixel from the source line there.
TOLERANCE = 0.4 / 270
# Rings with less area than a square of 1.6 pixels a side at the closest zoom are not drawn.
MIN_AREA = (1.6 / 270) ** 2
DIGITS = 4  # 0.0001 unit is well under a pixel at any zoom

ANTARCTICA = "010"
# With Antarctica gone the sea stops this far south, below Cape Horn.
SEA_SOUTH = -62

# The game's countries (core/Country.h), by ISO 3166 numeric code. England stands for the
# United Kingdom and Chine for China, as the game names them.
GAME_COUNTRIES = [
    ("Iran", "364"), ("USA", "840"), ("Iraq", "368"), ("Armenia", "051"), ("Turkey", "792"),
    ("SaudiArabia", "682"), ("Afghanistan", "004"), ("UnitedArabEmirates", "784"),
    ("Syria", "760"), ("Russia", "643"), ("England", "826"), ("Germany", "276"),
    ("Spain", "724"), ("Italy", "380"), ("France", "250"), ("Venezuela", "862"),
    ("Brazil", "076"), ("Djibouti", "262"), ("Chine", "156"), ("SouthKorea", "410"),
    ("NorthKorea", "408"), ("India", "356"), ("Japan", "392"), ("Pirate", None),
    ("Colombia", "170"),
]

# The pirates hold no land: an invented islet at sea east of the Horn of Africa
# (longitude, latitude of its centre; its outline in degrees around it).
PIRATE_COVE = (54.6, 8.2)
PIRATE_ISLET = [(-0.55, 0.05), (-0.35, 0.42), (0.05, 0.55), (0.42, 0.38), (0.6, 0.02),
                (0.38, -0.22), (0.48, -0.5), (0.1, -0.6), (-0.28, -0.45), (-0.5, -0.3)]

# Equal Earth (Šavrič, Patterson and Jenny, 2018).
A1, A2, A3, A4 = 1.340264, -0.081106, 0.000893, 0.003796
M = math.sqrt(3) / 2


def equal_earth(lon, lat):
    """Longitude and latitude in degrees to the projection's plane (radius 1, y north)."""
    lam, phi = math.radians(lon), math.radians(lat)
    theta = math.asin(M * math.sin(phi))
    t2 = theta * theta
    t6 = t2 * t2 * t2
    x = 2 * math.sqrt(3) * lam * math.cos(theta) / (3 * (A1 + 3 * A2 * t2 + t6 * (7 * A3 + 9 * A4 * t2)))
    y = theta * (A1 + A2 * t2 + t6 * (A3 + A4 * t2))
    return x, y


HALF_WIDTH = equal_earth(180, 0)[0]
HALF_HEIGHT = equal_earth(0, 90)[1]
SCALE = MAP_WIDTH / (2 * HALF_WIDTH)


def project(lon, lat):
    x, y = equal_earth(lon, lat)
    return (x * SCALE, y * SCALE)


def decode_arcs(topology):
    """The arcs in longitude and latitude: quantized positions are delta-encoded."""
    transform = topology.get("transform")
    arcs = []
    for arc in topology["arcs"]:
        if transform is None:
            arcs.append([(float(p[0]), float(p[1])) for p in arc])
            continue
        (sx, sy), (tx, ty) = transform["scale"], transform["translate"]
        x = y = 0
        points = []
        for p in arc:
            x += p[0]
            y += p[1]
            points.append((x * sx + tx, y * sy + ty))
        arcs.append(points)
    return arcs


def arc_points(arcs, index):
    """An arc by its TopoJSON index: a negative index ~i is arc i reversed."""
    return arcs[index] if index >= 0 else arcs[~index][::-1]


def ring_of(arcs, indices):
    """The closed ring of a list of arc indices; each arc begins where the one before ends,
    so that shared point is taken once. The ring does not repeat its first point."""
    ring = []
    for index in indices:
        points = arc_points(arcs, index)
        ring.extend(points if not ring else points[1:])
    if len(ring) > 1 and ring[0] == ring[-1]:
        ring.pop()
    return ring


def polygons_of(geometry):
    """Lists of rings (outer first, then holes) as arc indices."""
    if geometry.get("type") == "Polygon":
        return [geometry["arcs"]]
    if geometry.get("type") == "MultiPolygon":
        return geometry["arcs"]
    return []


def decode_rings(arcs, geometry):
    """The rings of a geometry in longitude and latitude: [outer, holes...] per polygon."""
    return [[ring_of(arcs, ring) for ring in polygon] for polygon in polygons_of(geometry)]


def signed_area(ring):
    s = 0.0
    for i in range(len(ring)):
        x0, y0 = ring[i - 1]
        x1, y1 = ring[i]
        s += x0 * y1 - x1 * y0
    return s / 2


def douglas_peucker(points, tolerance):
    """Keeps both ends; a closed arc (first point equal to the last) is split at its point
    farthest from the start so both halves keep their shape."""
    if len(points) < 3:
        return list(points)
    if points[0] == points[-1]:
        far = max(range(len(points)), key=lambda i: (points[i][0] - points[0][0]) ** 2 + (points[i][1] - points[0][1]) ** 2)
        if far == 0:
            return [points[0]]
        first = douglas_peucker(points[: far + 1], tolerance)
        second = douglas_peucker(points[far:], tolerance)
        return first + second[1:]
    keep = [False] * len(points)
    keep[0] = keep[-1] = True
    stack = [(0, len(points) - 1)]
    while stack:
        a, b = stack.pop()
        ax, ay = points[a]
        bx, by = points[b]
        dx, dy = bx - ax, by - ay
        length2 = dx * dx + dy * dy
        worst, worst_at = -1.0, -1
        for i in range(a + 1, b):
            px, py = points[i]
            if length2 == 0:
                d2 = (px - ax) ** 2 + (py - ay) ** 2
            else:
                t = max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / length2))
                d2 = (px - ax - t * dx) ** 2 + (py - ay - t * dy) ** 2
            if d2 > worst:
                worst, worst_at = d2, i
        if worst_at >= 0 and worst > tolerance * tolerance:
            keep[worst_at] = True
            stack.append((a, worst_at))
            stack.append((worst_at, b))
    return [p for p, k in zip(points, keep) if k]


def _orient(a, b, c):
    v = (b[0] - a[0]) * (c[1] - a[1]) - (b[1] - a[1]) * (c[0] - a[0])
    return (v > 0) - (v < 0)


def _on_segment(a, b, p):
    return min(a[0], b[0]) <= p[0] <= max(a[0], b[0]) and min(a[1], b[1]) <= p[1] <= max(a[1], b[1])


def _segments_meet(a, b, c, d):
    o1, o2, o3, o4 = _orient(a, b, c), _orient(a, b, d), _orient(c, d, a), _orient(c, d, b)
    if o1 != o2 and o3 != o4:
        return True
    return ((o1 == 0 and _on_segment(a, b, c)) or (o2 == 0 and _on_segment(a, b, d)) or
            (o3 == 0 and _on_segment(c, d, a)) or (o4 == 0 and _on_segment(c, d, b)))


def is_simple(ring):
    """Whether no two edges meet except neighbours at their shared corner (the game's ear
    clipping draws nothing for a ring that touches itself). Edges are bucketed in a grid."""
    n = len(ring)
    if n < 3 or len(set(ring)) != n:
        return False
    xs = [p[0] for p in ring]
    ys = [p[1] for p in ring]
    cell = max(max(xs) - min(xs), max(ys) - min(ys)) / max(1.0, math.sqrt(n)) or 1.0
    ox, oy = min(xs), min(ys)
    grid = {}
    for i in range(n):
        a, b = ring[i], ring[(i + 1) % n]
        for gx in range(int((min(a[0], b[0]) - ox) / cell), int((max(a[0], b[0]) - ox) / cell) + 1):
            for gy in range(int((min(a[1], b[1]) - oy) / cell), int((max(a[1], b[1]) - oy) / cell) + 1):
                grid.setdefault((gx, gy), []).append(i)
    checked = set()
    for edges in grid.values():
        for u in range(len(edges)):
            for v in range(u + 1, len(edges)):
                i, j = edges[u], edges[v]
                if (i, j) in checked:
                    continue
                checked.add((i, j))
                if (j - i) % n in (1, n - 1):
                    continue
                if _segments_meet(ring[i], ring[(i + 1) % n], ring[j], ring[(j + 1) % n]):
                    return False
    return True


def rounded(point):
    return (round(point[0], DIGITS), round(point[1], DIGITS))


def without_repeats(ring):
    out = []
    for p in ring:
        if not out or out[-1] != p:
            out.append(p)
    while len(out) > 1 and out[0] == out[-1]:
        out.pop()
    return out


def point_in_ring(point, ring):
    x, y = point
    inside = False
    for i in range(len(ring)):
        x0, y0 = ring[i - 1]
        x1, y1 = ring[i]
        if (y0 > y) != (y1 > y) and x < x0 + (y - y0) * (x1 - x0) / (y1 - y0):
            inside = not inside
    return inside


def distance_to_ring(point, ring):
    best = float("inf")
    px, py = point
    for i in range(len(ring)):
        ax, ay = ring[i - 1]
        bx, by = ring[i]
        dx, dy = bx - ax, by - ay
        length2 = dx * dx + dy * dy
        t = 0.0 if length2 == 0 else max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / length2))
        best = min(best, math.hypot(px - ax - t * dx, py - ay - t * dy))
    return best


def label_anchor(ring, steps=24):
    """A point well inside the ring: the grid point farthest from its edge (a coarse pole of
    inaccessibility), refined once around the best point."""
    xs = [p[0] for p in ring]
    ys = [p[1] for p in ring]
    x0, y0, x1, y1 = min(xs), min(ys), max(xs), max(ys)
    best, best_d = None, -1.0
    cx, cy, wx, wy = (x0 + x1) / 2, (y0 + y1) / 2, (x1 - x0) / 2, (y1 - y0) / 2
    for _ in range(3):
        for i in range(steps + 1):
            for j in range(steps + 1):
                p = (cx - wx + 2 * wx * i / steps, cy - wy + 2 * wy * j / steps)
                if not point_in_ring(p, ring):
                    continue
                d = distance_to_ring(p, ring)
                if d > best_d:
                    best, best_d = p, d
        if best is None:
            break
        cx, cy, wx, wy = best[0], best[1], 2 * wx / steps, 2 * wy / steps
    return best if best is not None else (sum(xs) / len(xs), sum(ys) / len(ys))


def crosses_date_line(ring):
    return any(abs(ring[i][0] - ring[i - 1][0]) > 180 for i in range(len(ring)))


def clip_half(ring, keep_west):
    """Sutherland-Hodgman against the meridian 180 of an unwrapped ring: the part west of it
    or east of it. Edges along the line are filled in a degree apart, since the meridian is
    curved in the projection."""
    def inside(p):
        return p[0] <= 180 if keep_west else p[0] >= 180

    out = []
    for i in range(len(ring)):
        a, b = ring[i - 1], ring[i]
        if inside(a) != inside(b):
            lat = a[1] + (180 - a[0]) / (b[0] - a[0]) * (b[1] - a[1])
            out.append((180.0, lat))
        if inside(b):
            out.append(b)
    filled = []
    for i in range(len(out)):
        a, b = out[i - 1], out[i]
        if a[0] == b[0] == 180.0:
            steps = int(abs(b[1] - a[1]))
            filled.extend((180.0, a[1] + (b[1] - a[1]) * k / (steps + 1)) for k in range(1, steps + 1))
        filled.append(b)
    return [(lon if keep_west else lon - 360, lat) for lon, lat in filled]


def cut_at_date_line(ring):
    """A ring in longitude and latitude that crosses the date line, as the rings that stay on
    either side of it, each closed along the line."""
    unwrapped = [ring[0]]
    for lon, lat in ring[1:]:
        prev = unwrapped[-1][0]
        while lon - prev > 180:
            lon -= 360
        while lon - prev < -180:
            lon += 360
        unwrapped.append((lon, lat))
    if min(p[0] for p in unwrapped) < -180:
        unwrapped = [(lon + 360, lat) for lon, lat in unwrapped]
    return [part for part in (clip_half(unwrapped, True), clip_half(unwrapped, False)) if len(part) >= 3]


def build(topology):
    arcs = decode_arcs(topology)
    projected = [[project(lon, lat) for lon, lat in arc] for arc in arcs]
    # Simplified where it is seen (in the projection), applied to longitude and latitude so a
    # ring can still be cut at the date line.
    simplified = []
    for arc, flat in zip(arcs, projected):
        kept = set(douglas_peucker(flat, TOLERANCE))
        simplified.append([p for p, q in zip(arc, flat) if q in kept])
    geometries = topology["objects"]["countries"]["geometries"]

    def pieces(source, outer):
        ring = ring_of(source, outer)
        parts = cut_at_date_line(ring) if crosses_date_line(ring) else [ring]
        return [without_repeats([rounded(project(lon, lat)) for lon, lat in part]) for part in parts]

    def outer_rings(geometry):
        rings = []
        for polygon in polygons_of(geometry):
            outer = polygon[0]
            simple = pieces(simplified, outer)
            full = None
            for k, ring in enumerate(simple):
                if len(ring) < 3 or not is_simple(ring):
                    # Simplifying made the ring touch itself: its full detail is kept instead.
                    full = full or pieces(arcs, outer)
                    ring = full[k]
                if len(ring) < 3 or abs(signed_area(ring)) < MIN_AREA or not is_simple(ring):
                    continue
                if signed_area(ring) < 0:
                    ring.reverse()  # counter-clockwise with y up, as every ring of the file
                rings.append(ring)
        return rings

    by_id = {}
    land = []
    for geometry in geometries:
        code = geometry.get("id")
        if code == ANTARCTICA:
            continue
        rings = outer_rings(geometry)
        if code in {c for _, c in GAME_COUNTRIES if c}:
            by_id[code] = rings
        else:
            land.extend(rings)

    countries = []
    for name, code in GAME_COUNTRIES:
        if code is None:
            cx, cy = PIRATE_COVE
            rings = [[rounded(project(cx + dx, cy + dy)) for dx, dy in PIRATE_ISLET]]
        else:
            rings = by_id[code]
        largest = max(rings, key=lambda r: abs(signed_area(r)))
        xs = [p[0] for r in rings for p in r]
        ys = [p[1] for r in rings for p in r]
        countries.append({
            "_Country": name,
            "Polygons": rings,
            "LabelAnchor": rounded(label_anchor(largest)),
            "BoundsMin": rounded((min(xs), min(ys))),
            "BoundsMax": rounded((max(xs), max(ys))),
        })
    # The sea: the projection's outline from the south edge to the pole, a degree a step.
    east = [rounded(project(180, lat)) for lat in range(SEA_SOUTH, 91)]
    west = [rounded(project(-180, lat)) for lat in range(90, SEA_SOUTH - 1, -1)]
    return {
        "Width": round(MAP_WIDTH, DIGITS),
        "Sea": east + west,
        "Height": round(2 * HALF_HEIGHT * SCALE, DIGITS),
        "Land": land,
        "Countries": countries,
    }


def write_json(document):
    """One ring per line: the file stays small and a change shows as a readable diff."""
    def ring_text(ring):
        return "[" + ",".join("[%s,%s]" % (_num(x), _num(y)) for x, y in ring) + "]"

    def rings_text(rings, indent):
        return "[\n" + ",\n".join(indent + ring_text(r) for r in rings) + "\n" + indent[:-2] + "]"

    asset = document
    lines = ['{"assets": [{', '  "type": "WorldMapSO",', '  "id": "map.world",',
             '  "Width": %s,' % _num(asset["Width"]), '  "Height": %s,' % _num(asset["Height"]),
             '  "Sea": ' + ring_text(asset["Sea"]) + ",",
             '  "Land": ' + rings_text(asset["Land"], "    ") + ",", '  "Countries": [']
    entries = []
    for c in asset["Countries"]:
        entries.append("    {\n" + ",\n".join([
            '      "_Country": %s' % json.dumps(c["_Country"]),
            '      "LabelAnchor": [%s,%s]' % tuple(map(_num, c["LabelAnchor"])),
            '      "BoundsMin": [%s,%s]' % tuple(map(_num, c["BoundsMin"])),
            '      "BoundsMax": [%s,%s]' % tuple(map(_num, c["BoundsMax"])),
            '      "Polygons": ' + rings_text(c["Polygons"], "        "),
        ]) + "\n    }")
    lines.append(",\n".join(entries))
    lines.append("  ]")
    lines.append("}]}")
    return "\n".join(lines) + "\n"


def _num(value):
    text = ("%.*f" % (DIGITS, value)).rstrip("0").rstrip(".")
    return "0" if text in ("-0", "") else text


def main(argv):
    check = "--check" in argv
    with open(SOURCE, encoding="utf-8") as f:
        topology = json.load(f)
    text = write_json(build(topology))
    if check:
        try:
            with open(OUTPUT, encoding="utf-8") as f:
                current = f.read()
        except FileNotFoundError:
            current = None
        if current != text:
            print(os.path.relpath(OUTPUT, ROOT) + " is out of date: run tools/content/make_world_map.py")
            return 1
        return 0
    os.makedirs(os.path.dirname(OUTPUT), exist_ok=True)
    with open(OUTPUT, "w", encoding="utf-8") as f:
        f.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
