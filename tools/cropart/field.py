# The field's own pictures: the seed packets, the undug spot and the background.
import os, re, sys; sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from svg import *

def product(n):
    s = open(f'{ROOT}/product_{n}.svg').read()
    return re.sub(r'^<svg[^>]*>\s*|\s*</svg>\s*$', '', s.strip())

def packet(name, n, colour, shade):
    body = 'M14,26 L126,26 L126,156 Q126,166 116,166 L24,166 Q14,166 14,156 Z'
    top = 'M14,30 L14,12 L28,4 L42,12 L56,4 L70,12 L84,4 L98,12 L112,4 L126,12 L126,30 Z'
    svg(f'veg/packet_{name}', 140, 170, ''.join([
        path(body, colour, 6),
        path('M104,26 L126,26 L126,156 Q126,166 116,166 L104,166 Z', shade, 0),
        path(body, 'none', 6),
        path(top, '#FFF4DC', 6),
        rect(28, 46, 84, 84, 20, '#FFFFFF', 5),
        g(product(n), 'translate(31 49) scale(0.71)'),
        ellipse(48, 148, 7, 5, '#FFF4DC', 3, -20), ellipse(70, 150, 7, 5, '#FFF4DC', 3), ellipse(92, 148, 7, 5, '#FFF4DC', 3, 20),
        hl(26, 60, 5, 16, 0, 0.4),
    ]))

packet('carrot', 4, '#FFA53A', '#E07A1F')
packet('tomato', 1, '#F0625A', '#C0443A')
packet('pumpkin', 3, '#A57BE0', '#8660C0')
packet('corn', 9, '#5CC86B', '#43A852')

# An undug spot in the grass: a soft darker oval with a dashed rim (where the dig button digs).
# It shares the growth pictures' box, so the patch's soil covers it exactly.
svg('veg/spot', 300, 340, ''.join([
    ellipse(150, 294, 138, 40, '#5DB246', 0, 0, ' opacity="0.55"'),
    ring(150, 294, 124, 32, 22),
    line('M70,290 l6,-14 l4,14 M210,304 l6,-14 l4,14 M140,282 l5,-12 l4,12', '#4FA83D', 4),
]))

# ---------------------------------------------------------------- the field background
bg = []
bg.append('<defs><linearGradient id="sky" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#8FD3FF"/><stop offset="1" stop-color="#CDEFFF"/></linearGradient></defs>')
bg.append('<rect x="0" y="0" width="1920" height="1080" fill="url(#sky)"/>')
# sun with rays, top left below the coin counter
bg.append(''.join(line(f'M{300 + math.cos(math.radians(a))*120:.0f},{250 + math.sin(math.radians(a))*120:.0f} L{300 + math.cos(math.radians(a))*160:.0f},{250 + math.sin(math.radians(a))*160:.0f}', '#FFC21A', 14) for a in range(0, 360, 30)))
bg.append(circle(300, 250, 90, '#FFD84A', 8))
bg.append(hl(270, 215, 30, 14, -30, 0.45))
bg.append(circle(270, 240, 9, O, 0) + circle(330, 240, 9, O, 0) + line('M265,280 Q300,305 335,280', O, 7))
bg.append(circle(250, 272, 12, '#FF8FA3', 0, ' opacity="0.5"') + circle(350, 272, 12, '#FF8FA3', 0, ' opacity="0.5"'))
# clouds
def cloud(x, y, s):
    return g(path('M20,80 Q0,80 4,60 Q8,40 34,44 Q40,14 76,18 Q104,0 128,26 Q160,20 164,50 Q190,56 184,76 Q180,90 160,88 L30,90 Q20,90 20,80 Z', '#FFFFFF', 6) + hl(60, 40, 20, 8, -10, 0.6), f'translate({x} {y}) scale({s})')
bg.append(cloud(820, 150, 1.3) + cloud(1240, 90, 1.0) + cloud(1500, 230, 0.8))
# far hills, a farmhouse and trees on the horizon
bg.append(path('M0,470 Q240,360 520,430 Q760,480 980,400 Q1240,320 1500,410 Q1720,470 1920,390 L1920,620 L0,620 Z', '#A8E07A', 8))
bg.append(g(''.join([
    rect(0, 40, 150, 110, 8, '#FFF4DC', 6), path('M-14,48 L75,-20 L164,48 Z', '#E85D4A', 6),
    rect(56, 90, 38, 60, 6, '#B8743A', 5), rect(16, 66, 30, 30, 5, '#8FD3FF', 5), rect(104, 66, 30, 30, 5, '#8FD3FF', 5),
]), 'translate(1580 300)'))
for x, y, s in [(1420, 350, 1.0), (1800, 330, 0.8), (120, 360, 0.9)]:
    bg.append(g(rect(-10, 40, 20, 70, 6, '#B8743A', 5) + circle(0, 20, 46, '#5DB246', 6) + circle(-16, 4, 14, '#7CCF5B', 0) + hl(-18, 0, 10, 6, -30, 0.35), f'translate({x} {y}) scale({s})'))
# the meadow in front
bg.append(path('M0,560 Q480,500 960,530 Q1440,560 1920,510 L1920,1080 L0,1080 Z', '#7CCF5B', 8))
# the field: a wide band of soft green where the patches stand
bg.append(path('M30,600 Q960,560 1890,600 L1900,800 Q960,830 20,800 Z', '#8FD86E', 0))
bg.append(line('M60,700 Q960,676 1860,700', '#7CCF5B', 8, ' opacity="0.6"'))
# fence along the back of the field
for x in range(40, 1900, 110):
    bg.append(rect(x, 500, 22, 90, 8, '#E0A060', 5))
bg.append(oline('M20,526 L1900,526', '#E0A060', 12) + oline('M20,560 L1900,560', '#E0A060', 12))
# flowers and tufts at the edges, the strip for the item panel stays quiet
for (x, y, c) in [(60, 900, '#FFB3C7'), (1860, 880, '#FFD84A'), (1840, 1020, '#FFB3C7'), (90, 1010, '#FFD84A'), (1890, 640, '#FFB3C7'), (30, 650, '#FFD84A')]:
    bg.append(''.join(circle(x + math.cos(math.radians(a))*14, y + math.sin(math.radians(a))*14, 11, c, 4) for a in range(0, 360, 72)) + circle(x, y, 9, '#FFC21A', 4))
for (x, y) in [(300, 860), (1600, 850), (980, 1040), (620, 1000), (1340, 1010)]:
    bg.append(line(f'M{x},{y} l10,-26 l8,24 l10,-20 l6,22', '#5DB246', 6))
svg('veg/field_bg', 1920, 1080, ''.join(bg))
