# The orchard's pictures: three fruit trees (apple, cherry, pear) in six stages, their seed
# packets and the orchard background.
import os, re, sys; sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from svg import *

W, H = 380, 460
GREEN, DGREEN, LEAF = '#7CCF5B', '#5DB246', '#4FA83D'
SOIL, DSOIL = '#C98A4B', '#9C6432'
BASE = 412  # the mound's centre

def soil(seeds=None):
    out = [ellipse(190, BASE, 170, 40, DSOIL, 6),
           path(f'M24,{BASE-4} Q60,{BASE-34} 190,{BASE-36} Q320,{BASE-34} 356,{BASE-4} Q320,{BASE+6} 190,{BASE+8} Q60,{BASE+6} 24,{BASE-4} Z', SOIL, 0),
           line(f'M80,{BASE-8} Q130,{BASE-18} 170,{BASE-12}', DSOIL, 4), line(f'M210,{BASE-14} Q260,{BASE-20} 300,{BASE-8}', DSOIL, 4),
           hl(110, BASE - 22, 36, 6, -4, 0.35),
           ellipse(190, BASE, 170, 40, 'none', 6)]
    if seeds is not None:
        out.append(ellipse(190, BASE - 6, 24, 10, '#7A4E28', 0))
        if seeds:
            out.append(ellipse(190, BASE - 8, 9, 6, seeds, 3))
    return ''.join(out)

def crown(cx, cy, r, colour=GREEN, shade=DGREEN):
    """A cloud of overlapping circles, outlined once around the whole."""
    blobs = [(0, 0, 1.0), (-0.62, 0.18, 0.7), (0.62, 0.18, 0.7), (-0.35, -0.45, 0.66), (0.35, -0.45, 0.66), (0, 0.42, 0.72)]
    circles = [(cx + dx * r, cy + dy * r, s * r * 0.62) for dx, dy, s in blobs]
    out = ''.join(circle(x, y, rr + 4, O, 0) for x, y, rr in circles)
    out += ''.join(circle(x, y, rr - 2, colour, 0) for x, y, rr in circles)
    out += ''.join(circle(x + rr * 0.25, y + rr * 0.3, rr * 0.7, shade, 0) for x, y, rr in circles[2:3] + circles[5:6])
    out += ''.join(circle(x, y, rr * 0.55, colour, 0) for x, y, rr in circles[:2] + circles[3:5])
    out += hl(cx - r * 0.45, cy - r * 0.45, r * 0.22, r * 0.1, -30, 0.4)
    return out

def trunk(h, w=26):
    top = BASE - h
    return (path(f'M{190-w/2},{BASE-6} Q{190-w/2+4},{(BASE+top)/2} {190-w/4},{top} L{190+w/4},{top} Q{190+w/2-4},{(BASE+top)/2} {190+w/2},{BASE-6} Z', '#B8743A', 6) +
            path(f'M{190+2},{BASE-8} L{190+w/4},{top+4} Q{190+w/2-4},{(BASE+top)/2} {190+w/2-2},{BASE-8} Z', '#8E5A3C', 0) +
            path(f'M{190-w/2},{BASE-6} Q{190-w/2+4},{(BASE+top)/2} {190-w/4},{top} L{190+w/4},{top} Q{190+w/2-4},{(BASE+top)/2} {190+w/2},{BASE-6} Z', 'none', 6))

def apple(x, y, r, ripe=True):
    c, sh = ('#E85D4A', '#C0443A') if ripe else ('#A8E07A', '#7CCF5B')
    return (path(f'M{x},{y-r*0.7} Q{x+r*0.6},{y-r*1.1} {x+r},{y-r*0.2} Q{x+r*1.05},{y+r*0.8} {x+r*0.25},{y+r*0.95} Q{x},{y+r*0.85} {x-r*0.25},{y+r*0.95} Q{x-r*1.05},{y+r*0.8} {x-r},{y-r*0.2} Q{x-r*0.6},{y-r*1.1} {x},{y-r*0.7} Z', c, 4) +
            path(f'M{x+r*0.3},{y-r*0.85} Q{x+r},{y-r*0.6} {x+r},{y-r*0.1} Q{x+r},{y+r*0.8} {x+r*0.25},{y+r*0.95} Q{x+r*0.5},{y+r*0.2} {x+r*0.3},{y-r*0.85} Z', sh, 0) +
            hl(x - r*0.45, y - r*0.25, r*0.18, r*0.3, 20, 0.5) +
            line(f'M{x},{y-r*0.7} q2,-{r*0.45:.1f} {r*0.25:.1f},-{r*0.55:.1f}', O, 4) +
            leaf(x + r*0.1, y - r*0.95, r*0.6, r*0.22, 60, GREEN, DGREEN, 3))

def cherries(x, y, r, ripe=True):
    c, sh = ('#E85D4A', '#C0443A') if ripe else ('#A8E07A', '#7CCF5B')
    out = line(f'M{x-r*0.8},{y} Q{x-r*0.5},{y-r*1.4} {x},{y-r*2} M{x+r*0.8},{y+r*0.2} Q{x+r*0.6},{y-r*1.2} {x},{y-r*2}', O, 4)
    for (dx, dy) in ((-0.8, 0), (0.8, 0.2)):
        out += circle(x + dx*r, y + dy*r + r*0.4, r*0.62, sh if ripe else c, 4)
        out += circle(x + dx*r - r*0.1, y + dy*r + r*0.3, r*0.45, c, 0)
        out += hl(x + dx*r - r*0.25, y + dy*r + r*0.15, r*0.14, r*0.1, -30, 0.6)
    return out

def pear(x, y, r, ripe=True):
    c, sh = ('#CFE06A', '#A9C23F') if ripe else ('#A8E07A', '#7CCF5B')
    d = (f'M{x},{y-r} Q{x+r*0.45},{y-r} {x+r*0.4},{y-r*0.3} Q{x+r*0.95},{y+r*0.2} {x+r*0.8},{y+r*0.75} '
         f'Q{x+r*0.6},{y+r*1.2} {x},{y+r*1.2} Q{x-r*0.6},{y+r*1.2} {x-r*0.8},{y+r*0.75} Q{x-r*0.95},{y+r*0.2} {x-r*0.4},{y-r*0.3} Q{x-r*0.45},{y-r} {x},{y-r} Z')
    return (path(d, c, 4) +
            path(f'M{x+r*0.2},{y-r*0.6} Q{x+r*0.95},{y+r*0.2} {x+r*0.8},{y+r*0.75} Q{x+r*0.6},{y+r*1.2} {x},{y+r*1.2} Q{x+r*0.6},{y+r*0.6} {x+r*0.2},{y-r*0.6} Z', sh, 0) +
            hl(x - r*0.4, y + r*0.3, r*0.15, r*0.3, 15, 0.5) + path(d, 'none', 4) +
            line(f'M{x},{y-r} q1,-{r*0.35:.1f} {r*0.2:.1f},-{r*0.45:.1f}', O, 4))

def blossoms(points, colour='#FFB3C7'):
    out = ''
    for (x, y) in points:
        out += ''.join(circle(x + math.cos(math.radians(a)) * 7, y + math.sin(math.radians(a)) * 7, 6, colour, 3) for a in range(0, 360, 72))
        out += circle(x, y, 4, '#FFD84A', 0)
    return out

SPOTS = [(-70, -10), (70, -20), (0, -80), (-30, 50), (60, 60), (-85, -85), (90, -85)]

def tree(stage, fruit, blossom):
    if stage == 0:
        return soil({'apple': '#8E5A3C', 'cherry': '#FFF4DC', 'pear': '#5B3A29'}[fruit] if fruit != 'apple' else '')
    if stage == 1:
        return soil() + oline(f'M190,{BASE-10} Q186,{BASE-60} 192,{BASE-90}', '#B8743A', 7, 13) + leaf(192, BASE - 80, 44, 16, -55, GREEN, DGREEN, 4) + leaf(192, BASE - 88, 46, 16, 50, GREEN, DGREEN, 4)
    if stage == 2:
        return soil() + trunk(150, 18) + crown(190, BASE - 190, 70)
    cy, r = 170, 150
    wilt = stage == 5
    colour, shade = (GREEN, DGREEN) if not wilt else ('#A8C85A', '#8EAE46')
    out = soil() + trunk(250, 32) + crown(190, cy, r, colour, shade)
    pts = [(190 + dx, cy + dy) for dx, dy in SPOTS]
    if stage == 3:
        out += blossoms(pts[:4], '#FFFFFF' if fruit == 'pear' else '#FFB3C7')
        draw = {'apple': apple, 'cherry': cherries, 'pear': pear}[fruit]
        out += ''.join(draw(x, y, 14, False) for x, y in pts[4:6])
    elif stage == 4:
        draw = {'apple': apple, 'cherry': cherries, 'pear': pear}[fruit]
        size = {'apple': 30, 'cherry': 22, 'pear': 28}[fruit]
        out += ''.join(draw(x, y, size, True) for x, y in pts)
    else:
        # picked: a few leaves turning and falling
        for (x, y, a) in [(80, 330, 30), (300, 350, -40), (250, 300, 70)]:
            out += leaf(x, y, 30, 11, a, '#FFC21A', '#E0A060', 4)
    return out

for fruit in ('apple', 'cherry', 'pear'):
    for s in range(6):
        svg(f'orchard/{fruit}_{s}', W, H, tree(s, fruit, True))

def product(n):
    s = open(f'{ROOT}/product_{n}.svg').read()
    return re.sub(r'^<svg[^>]*>\s*|\s*</svg>\s*$', '', s.strip())

def packet(name, n, colour, shade):
    body = 'M14,26 L126,26 L126,156 Q126,166 116,166 L24,166 Q14,166 14,156 Z'
    top = 'M14,30 L14,12 L28,4 L42,12 L56,4 L70,12 L84,4 L98,12 L112,4 L126,12 L126,30 Z'
    svg(f'orchard/packet_{name}', 140, 170, ''.join([
        path(body, colour, 6), path('M104,26 L126,26 L126,156 Q126,166 116,166 L104,166 Z', shade, 0), path(body, 'none', 6),
        path(top, '#FFF4DC', 6), rect(28, 46, 84, 84, 20, '#FFFFFF', 5),
        g(product(n), 'translate(31 49) scale(0.71)'),
        oline('M70,160 L70,140', '#B8743A', 5, 11), leaf(70, 146, 18, 7, -50, GREEN, DGREEN, 3), leaf(70, 146, 18, 7, 50, GREEN, DGREEN, 3),
        hl(26, 60, 5, 16, 0, 0.4),
    ]))

packet('apple', 7, '#4DA8F0', '#3A85C4')
packet('cherry', 10, '#FFD84A', '#E0B83A')
packet('pear', 2, '#FFA53A', '#E07A1F')

svg('orchard/spot', W, H, ''.join([
    ellipse(190, BASE, 168, 42, '#5DB246', 0, 0, ' opacity="0.55"'),
    ring(190, BASE, 152, 34, 26),
    line(f'M90,{BASE-4} l6,-14 l4,14 M270,{BASE+8} l6,-14 l4,14 M180,{BASE-16} l5,-12 l4,12', '#4FA83D', 4),
]))

# ---------------------------------------------------------------- background
bg = ['<defs><linearGradient id="sky" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#8FD3FF"/><stop offset="1" stop-color="#CDEFFF"/></linearGradient></defs>',
      '<rect x="0" y="0" width="1920" height="1080" fill="url(#sky)"/>']
def cloud(x, y, s):
    return g(path('M20,80 Q0,80 4,60 Q8,40 34,44 Q40,14 76,18 Q104,0 128,26 Q160,20 164,50 Q190,56 184,76 Q180,90 160,88 L30,90 Q20,90 20,80 Z', '#FFFFFF', 6) + hl(60, 40, 20, 8, -10, 0.6), f'translate({x} {y}) scale({s})')
bg.append(cloud(520, 150, 1.2) + cloud(1180, 240, 0.8) + cloud(240, 270, 0.8))
# a sun peeping over the hill in the middle
bg.append(''.join(line(f'M{960 + math.cos(math.radians(a))*115:.0f},{300 + math.sin(math.radians(a))*115:.0f} L{960 + math.cos(math.radians(a))*150:.0f},{300 + math.sin(math.radians(a))*150:.0f}', '#FFC21A', 14) for a in range(180, 361, 30)))
bg.append(circle(960, 300, 85, '#FFD84A', 8) + hl(930, 265, 28, 12, -30, 0.45))
bg.append(circle(932, 290, 8, O, 0) + circle(988, 290, 8, O, 0) + line('M928,326 Q960,348 992,326', O, 7))
bg.append(path('M0,430 Q300,340 640,410 Q900,460 1200,380 Q1500,320 1920,400 L1920,640 L0,640 Z', '#A8E07A', 8))
# far orchard rows on the hill
for i, x in enumerate(range(80, 1900, 150)):
    y = 420 - 30 * math.sin(x / 300)
    bg.append(g(rect(-8, 30, 16, 46, 5, '#B8743A', 4) + circle(0, 14, 34, '#5DB246', 5) + circle(-10, 4, 10, '#7CCF5B', 0) +
                (circle(12, 16, 6, '#E85D4A', 3) + circle(-14, 24, 6, '#E85D4A', 3) if i % 2 == 0 else ''), f'translate({x} {y:.0f})'))
bg.append(path('M0,540 Q480,500 960,520 Q1440,540 1920,500 L1920,1080 L0,1080 Z', '#7CCF5B', 8))
# a low hedge and a picket fence in front of it
bg.append(path('M0,560 Q120,520 240,556 Q360,520 480,556 Q600,520 720,556 Q840,520 960,556 Q1080,520 1200,556 Q1320,520 1440,556 Q1560,520 1680,556 Q1800,520 1920,556 L1920,600 L0,600 Z', '#5DB246', 6))
for x in range(30, 1900, 95):
    bg.append(path(f'M{x},{620} L{x},{560} L{x+11},{546} L{x+22},{560} L{x+22},{620} Z', '#FFF4DC', 5))
bg.append(oline('M10,578 L1910,578', '#FFF4DC', 10) + oline('M10,606 L1910,606', '#FFF4DC', 10))
bg.append(path('M20,640 Q960,610 1900,640 L1910,900 Q960,930 10,900 Z', '#8FD86E', 0))
for (x, y, c) in [(60, 960, '#FFB3C7'), (1860, 940, '#FFD84A'), (1830, 1040, '#FFB3C7'), (110, 1040, '#FFD84A')]:
    bg.append(''.join(circle(x + math.cos(math.radians(a))*14, y + math.sin(math.radians(a))*14, 11, c, 4) for a in range(0, 360, 72)) + circle(x, y, 9, '#FFC21A', 4))
for (x, y) in [(300, 960), (1600, 950), (980, 1050), (620, 1010), (1340, 1020)]:
    bg.append(line(f'M{x},{y} l10,-26 l8,24 l10,-20 l6,22', '#5DB246', 6))
svg('orchard/orchard_bg', 1920, 1080, ''.join(bg))
