#!/usr/bin/env python3
"""Turns the runs of scripts/balance into its report: builds.csv (game time of every build,
from the start of the run and of its level), levels.csv (time to victory in game and player
minutes, the longest wait between purchases and income by source per level) and balance.png
(dollars over time per seed above the income by source per level).
Player time adds VIDEO_SECONDS for every rewarded video watched: headless a video takes no time,
a person sits through it while the game stands still.
Standard library only: the PNG is drawn pixel by pixel and written with zlib."""
import csv, json, os, struct, sys, zlib

SOURCES = ["fuel", "banks", "quests", "offers", "gifts", "pile", "other"]
VIDEO_SECONDS = 30

def read_run(folder, seed):
    with open(os.path.join(folder, f"samples-{seed}.csv")) as f:
        samples = [dict((k, float(v)) for k, v in row.items()) for row in csv.DictReader(f)]
    with open(os.path.join(folder, f"report-{seed}.json")) as f:
        report = json.load(f)
    return samples, report.get("timeline", [])

def level_spans(samples):
    """(level, first second, last second) for each stretch played on one level."""
    spans = []
    for s in samples:
        lv = int(s["level"])
        if spans and spans[-1][0] == lv:
            spans[-1][2] = s["second"]
        else:
            spans.append([lv, spans[-1][2] if spans else 0.0, s["second"]])
    return spans

def sample_at(samples, second):
    best = None
    for s in samples:
        if s["second"] <= second + 1e-6:
            best = s
    return best or {}

def earned_at(samples, second):
    best = sample_at(samples, second)
    return {k: best.get(k, 0.0) for k in SOURCES}

def purchase_seconds(samples, timeline, lv, t0, t1):
    """Game seconds of the level's purchases: its builds (exact) and its upgrades and hires
    (the sample that first shows them, so within 10 s)."""
    out = [ev["second"] for ev in timeline if "build" in ev and t0 - 1 <= ev["second"] <= t1 + 11]
    before = None
    for s in samples:
        if not (t0 <= s["second"] <= t1) or int(s["level"]) != lv:
            continue
        bought = s.get("upgrades", 0.0) + s.get("hired", 0.0)
        if before is not None and bought > before:
            out.append(s["second"])
        before = bought
    return sorted(out)

def longest_gap(seconds, t0, t_end):
    marks = [t0] + [x for x in seconds if t0 <= x <= t_end] + [t_end]
    return max(b - a for a, b in zip(marks, marks[1:]))

# --- a tiny raster with a 5x7 font ---------------------------------------------------------
FONT = {
    "0": "01110 10001 10011 10101 11001 10001 01110", "1": "00100 01100 00100 00100 00100 00100 01110",
    "2": "01110 10001 00001 00010 00100 01000 11111", "3": "11110 00001 00001 01110 00001 00001 11110",
    "4": "00010 00110 01010 10010 11111 00010 00010", "5": "11111 10000 11110 00001 00001 10001 01110",
    "6": "00110 01000 10000 11110 10001 10001 01110", "7": "11111 00001 00010 00100 01000 01000 01000",
    "8": "01110 10001 10001 01110 10001 10001 01110", "9": "01110 10001 10001 01111 00001 00010 01100",
    "A": "01110 10001 10001 11111 10001 10001 10001", "B": "11110 10001 10001 11110 10001 10001 11110",
    "C": "01110 10001 10000 10000 10000 10001 01110", "D": "11100 10010 10001 10001 10001 10010 11100",
    "E": "11111 10000 10000 11110 10000 10000 11111", "F": "11111 10000 10000 11110 10000 10000 10000",
    "G": "01110 10001 10000 10111 10001 10001 01111", "H": "10001 10001 10001 11111 10001 10001 10001",
    "I": "01110 00100 00100 00100 00100 00100 01110", "J": "00111 00010 00010 00010 00010 10010 01100",
    "K": "10001 10010 10100 11000 10100 10010 10001", "L": "10000 10000 10000 10000 10000 10000 11111",
    "M": "10001 11011 10101 10101 10001 10001 10001", "N": "10001 10001 11001 10101 10011 10001 10001",
    "O": "01110 10001 10001 10001 10001 10001 01110", "P": "11110 10001 10001 11110 10000 10000 10000",
    "Q": "01110 10001 10001 10001 10101 10010 01101", "R": "11110 10001 10001 11110 10100 10010 10001",
    "S": "01111 10000 10000 01110 00001 00001 11110", "T": "11111 00100 00100 00100 00100 00100 00100",
    "U": "10001 10001 10001 10001 10001 10001 01110", "V": "10001 10001 10001 10001 10001 01010 00100",
    "W": "10001 10001 10001 10101 10101 10101 01010", "X": "10001 10001 01010 00100 01010 10001 10001",
    "Y": "10001 10001 01010 00100 00100 00100 00100", "Z": "11111 00001 00010 00100 01000 10000 11111",
    " ": "00000 00000 00000 00000 00000 00000 00000", ":": "00000 01100 01100 00000 01100 01100 00000",
    ".": "00000 00000 00000 00000 00000 01100 01100", "-": "00000 00000 00000 11111 00000 00000 00000",
    "/": "00001 00010 00010 00100 01000 01000 10000", "$": "00100 01111 10100 01110 00101 11110 00100",
    ",": "00000 00000 00000 00000 01100 00100 01000", "(": "00010 00100 01000 01000 01000 00100 00010",
    ")": "01000 00100 00010 00010 00010 00100 01000",
    "=": "00000 00000 11111 00000 11111 00000 00000", "%": "11001 11010 00010 00100 01000 01011 10011",
}

class Canvas:
    def __init__(self, w, h, bg=(255, 255, 255)):
        self.w, self.h = w, h
        self.px = bytearray(bytes(bg) * (w * h))
    def set(self, x, y, c):
        if 0 <= x < self.w and 0 <= y < self.h:
            i = (y * self.w + x) * 3
            self.px[i:i + 3] = bytes(c)
    def rect(self, x0, y0, x1, y1, c):
        for y in range(max(0, int(y0)), min(self.h, int(y1))):
            for x in range(max(0, int(x0)), min(self.w, int(x1))):
                self.set(x, y, c)
    def line(self, x0, y0, x1, y1, c, width=2):
        n = int(max(abs(x1 - x0), abs(y1 - y0))) + 1
        for i in range(n + 1):
            t = i / n
            x, y = x0 + (x1 - x0) * t, y0 + (y1 - y0) * t
            for dx in range(width):
                for dy in range(width):
                    self.set(int(x) + dx, int(y) + dy, c)
    def text(self, x, y, s, c=(30, 30, 30), scale=2):
        for ch in s.upper():
            rows = FONT.get(ch, FONT[" "]).split()
            for r, bits in enumerate(rows):
                for col, b in enumerate(bits):
                    if b == "1":
                        self.rect(x + col * scale, y + r * scale, x + (col + 1) * scale, y + (r + 1) * scale, c)
            x += 6 * scale
    def save(self, path):
        raw = b"".join(b"\x00" + bytes(self.px[y * self.w * 3:(y + 1) * self.w * 3]) for y in range(self.h))
        def chunk(tag, data):
            return struct.pack(">I", len(data)) + tag + data + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF)
        png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", self.w, self.h, 8, 2, 0, 0, 0))
        png += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
        with open(path, "wb") as f:
            f.write(png)

SEED_COLOURS = [(38, 70, 83), (231, 111, 81), (42, 157, 143), (233, 196, 106), (120, 80, 160)]
SOURCE_COLOURS = {"fuel": (231, 111, 81), "banks": (42, 157, 143), "quests": (233, 196, 106),
                  "offers": (38, 70, 83), "gifts": (120, 80, 160), "pile": (160, 160, 160), "other": (200, 200, 200)}

def money(v):
    return f"{v / 1e6:.1f}M" if v >= 1e6 else f"{v / 1e3:.0f}K" if v >= 1e4 else f"{v:.0f}"

def chart(path, runs, levels):
    W, H = 1400, 900
    cv = Canvas(W, H)
    # Panel 1: the balance over game minutes, one line per seed, a dot at each victory.
    left, top, right, bottom = 110, 60, W - 40, 470
    cv.text(left, 18, "DOLLARS OVER GAME TIME, ONE LINE PER SEED, DOTS AT VICTORIES", scale=2)
    tmax = max(s["second"] for samples, _ in runs.values() for s in samples) or 1.0
    vmax = max(s["dollars"] for samples, _ in runs.values() for s in samples) or 1.0
    cv.rect(left, bottom, right, bottom + 2, (0, 0, 0))
    cv.rect(left, top, left + 2, bottom, (0, 0, 0))
    for i in range(6):
        v = vmax * i / 5
        y = bottom - (bottom - top) * i / 5
        cv.rect(left, y, right, y + 1, (225, 225, 225))
        cv.text(8, int(y) - 7, money(v), scale=2)
    step = 15 if tmax > 3600 else 5
    for m in range(0, int(tmax / 60) + 1, step):
        x = left + (right - left) * (m * 60) / tmax
        cv.rect(x, bottom, x + 1, bottom + 8, (0, 0, 0))
        cv.text(int(x) - 10, bottom + 14, f"{m}", scale=2)
    cv.text(right - 230, bottom + 40, "GAME MINUTES", scale=2)
    for k, (seed, (samples, timeline)) in enumerate(sorted(runs.items())):
        c = SEED_COLOURS[k % len(SEED_COLOURS)]
        pts = [(left + (right - left) * s["second"] / tmax, bottom - (bottom - top) * s["dollars"] / vmax) for s in samples]
        for a, b in zip(pts, pts[1:]):
            cv.line(a[0], a[1], b[0], b[1], c)
        for ev in timeline:
            if "victory" in ev:
                x = left + (right - left) * ev["second"] / tmax
                cv.rect(x - 5, top + 10 + 14 * k, x + 5, top + 20 + 14 * k, c)
        cv.rect(right - 200, top + 10 + 24 * k, right - 180, top + 24 + 24 * k, c)
        cv.text(right - 170, top + 10 + 24 * k, f"SEED {seed}", scale=2)
    # Panel 2: income by source per level, bars per seed stacked by source.
    top2, bottom2 = 580, H - 60
    cv.text(left, top2 - 40, "INCOME BY SOURCE PER LEVEL (EACH BAR ONE SEED, STACKED)", scale=2)
    cv.rect(left, bottom2, right, bottom2 + 2, (0, 0, 0))
    bars = [(row["level"], row["seed"], row) for row in levels]
    imax = max((sum(r[s] for s in SOURCES) for _, _, r in bars), default=1.0) or 1.0
    lv_list = sorted(set(l for l, _, _ in bars))
    seeds = sorted(runs)
    group = (right - left) / max(1, len(lv_list))
    bw = group / (len(seeds) + 1)
    for gi, lv in enumerate(lv_list):
        gx = left + group * gi
        cv.text(int(gx + group / 2) - 40, bottom2 + 14, f"LEVEL {lv}", scale=2)
        minutes = [f"{r['minutesToVictory']}" for l, _, r in bars if l == lv and r["minutesToVictory"] != ""]
        if minutes:
            cv.text(int(gx + 4), bottom2 + 36, "MIN " + " ".join(minutes), scale=1)
        for si, seed in enumerate(seeds):
            row = next((r for l, s, r in bars if l == lv and s == seed), None)
            if not row:
                continue
            x0 = gx + bw * (si + 0.5)
            y = bottom2
            for src in SOURCES:
                h = (bottom2 - top2) * row[src] / imax
                cv.rect(x0, y - h, x0 + bw * 0.85, y, SOURCE_COLOURS[src])
                y -= h
            cv.text(int(x0), int(y) - 18, money(sum(row[s] for s in SOURCES)), scale=1)
    for i, src in enumerate(SOURCES[:6]):
        cv.rect(left + 10 + 150 * i, top2 - 12, left + 28 + 150 * i, top2 + 4, SOURCE_COLOURS[src])
        cv.text(left + 34 + 150 * i, top2 - 12, src, scale=2)
    cv.save(path)

def main():
    folder, seeds = sys.argv[1], sys.argv[2:]
    runs = {seed: read_run(folder, seed) for seed in seeds}
    builds, levels = [], []
    for seed, (samples, timeline) in sorted(runs.items()):
        spans = level_spans(samples)
        for ev in timeline:
            if "build" in ev:
                lv = int(ev["build"].split(".")[0][1:])
                builds.append({"seed": seed, "level": lv, "build": ev["build"], "cost": ev["cost"],
                               "second": round(ev["second"], 1)})
        for lv, t0, t1 in spans:
            victory = next((ev["second"] for ev in timeline if ev.get("victory") == lv and t0 - 1 <= ev["second"] <= t1 + 11), None)
            a, b = earned_at(samples, t0), earned_at(samples, t1)
            t_end = victory if victory is not None else t1
            videos = sample_at(samples, t_end).get("videos", 0.0) - sample_at(samples, t0).get("videos", 0.0)
            bought = purchase_seconds(samples, timeline, lv, t0, t1)
            row = {"seed": seed, "level": lv, "start": round(t0, 1), "end": round(t1, 1),
                   "victory": round(victory, 1) if victory is not None else "",
                   "minutesToVictory": round((victory - t0) / 60, 1) if victory is not None else "",
                   "videos": int(videos),
                   "playerMinutesToVictory": round((victory - t0 + VIDEO_SECONDS * videos) / 60, 1) if victory is not None else "",
                   "purchases": len(bought),
                   "longestGap": round(longest_gap(bought, t0, t_end), 1)}
            row.update({s: b[s] - a[s] for s in SOURCES})
            levels.append(row)
        # Builds also get the seconds since the start of their level's stretch.
        for b in builds:
            if b["seed"] == seed:
                span = next((s for s in spans if s[0] == b["level"] and s[1] - 1 <= b["second"] <= s[2] + 11), None)
                b["sinceLevelStart"] = round(b["second"] - span[1], 1) if span else ""
    with open(os.path.join(folder, "builds.csv"), "w", newline="") as f:
        w = csv.DictWriter(f, ["seed", "level", "build", "cost", "second", "sinceLevelStart"])
        w.writeheader()
        w.writerows(builds)
    with open(os.path.join(folder, "levels.csv"), "w", newline="") as f:
        w = csv.DictWriter(f, ["seed", "level", "start", "end", "victory", "minutesToVictory", "videos",
                               "playerMinutesToVictory", "purchases", "longestGap"] + SOURCES)
        w.writeheader()
        w.writerows(levels)
    chart(os.path.join(folder, "balance.png"), runs, levels)
    for row in levels:
        total = sum(row[s] for s in SOURCES) or 1.0
        print(f"seed {row['seed']} level {row['level']}: {row['start']}-{row['end']} s, victory after "
              f"{row['minutesToVictory'] or '-'} min ({row['playerMinutesToVictory'] or '-'} with videos), "
              f"{row['purchases']} purchases, longest gap {row['longestGap']:.0f} s; "
              + ", ".join(f"{s} {100 * row[s] / total:.0f}%" for s in SOURCES[:6]))

if __name__ == "__main__":
    main()
