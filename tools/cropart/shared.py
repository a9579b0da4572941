# Pictures both crop scenes share: care tools, need bubbles and icons, the dig button, the
# shovel, the tray, the harvest burst, the item panel, insects and particles.
import os, sys; sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from svg import *

GREEN, DGREEN, LEAF = '#7CCF5B', '#5DB246', '#4FA83D'
BLUE, DBLUE = '#4DA8F0', '#3A85C4'

# ---------------------------------------------------------------- tools (drawn in a 150 box, offset by ox, oy)
def watering_can(sw=6):
    body = 'M40,60 L112,60 Q118,60 118,66 L118,128 Q118,138 108,138 L44,138 Q34,138 34,128 L34,66 Q34,60 40,60 Z'
    return ''.join([
        oline('M44,62 Q76,10 108,62', BLUE, 9, 9 + sw + 2),               # handle
        path('M36,92 L8,52 L0,46 Q-2,38 8,40 L18,48 L44,78 Z', BLUE, sw),  # spout
        ellipse(4, 44, 9, 13, DBLUE, sw - 1, -40),                          # rose
        path(body, BLUE, sw),
        path('M96,60 L112,60 Q118,60 118,66 L118,128 Q118,138 108,138 L96,138 Z', DBLUE, 0),
        hl(52, 84, 8, 20, 0, 0.45),
        path(body, 'none', sw),
        ellipse(76, 60, 36, 7, DBLUE, sw - 2),
    ])

def tool_water():
    return g(watering_can(), 'translate(22 4)')

def fertiliser(sw=6):
    sack = 'M28,40 Q24,30 34,26 L116,26 Q126,30 122,40 L128,132 Q128,144 116,144 L34,144 Q22,144 22,132 Z'
    return ''.join([
        path(sack, '#E0A060', sw),
        path('M104,28 L116,26 Q126,30 122,40 L128,132 Q128,144 116,144 L102,144 Z', '#B8743A', 0),
        hl(42, 62, 7, 20, 0, 0.4),
        path(sack, 'none', sw),
        oline('M30,40 Q75,52 120,40', '#E0A060', 6, 12),                 # folded top edge
        # a sprout and pellets on the front: this is what makes plants grow
        oline('M75,122 L75,92', DGREEN, 6, 12),
        leaf(75, 98, 30, 12, -50, GREEN, DGREEN, 4), leaf(75, 98, 30, 12, 50, GREEN, DGREEN, 4),
        circle(58, 128, 6, '#8A6A4A', 3), circle(92, 128, 6, '#8A6A4A', 3), circle(75, 134, 6, '#8A6A4A', 3),
        # pellets spilling from the top
        circle(56, 22, 7, '#8A6A4A', 3), circle(74, 16, 7, '#8A6A4A', 3), circle(92, 22, 7, '#8A6A4A', 3),
    ])

def tool_fertiliser():
    return fertiliser()

def trowel(sw=6):
    blade = 'M70,12 Q100,30 100,66 Q100,86 82,96 L66,96 Q48,86 48,66 Q48,30 70,12 Z'
    return ''.join([
        rect(66, 92, 20, 18, 6, '#C9CED6', sw),
        rect(56, 106, 40, 40, 16, '#E0A060', sw),
        path('M84,108 L90,108 Q96,112 96,126 L96,130 Q96,146 80,146 Z', '#B8743A', 0),
        rect(56, 106, 40, 40, 16, 'none', sw),
        path(blade, '#C9CED6', sw),
        path('M74,14 Q100,30 100,66 Q100,86 82,96 L76,96 Q90,70 74,14 Z', '#9AA5B1', 0),
        hl(62, 52, 6, 18, 10, 0.6),
        path(blade, 'none', sw),
    ])

def tool_trowel():
    return g(trowel(), 'rotate(30 75 75) translate(0 -4)')

def rake(sw=6):
    return ''.join([
        oline('M75,140 L75,40', '#E0A060', 12, 12 + sw + 2),
        rect(22, 22, 106, 22, 8, '#9AA5B1', sw),
        ''.join(oline(f'M{x},44 L{x},64', '#9AA5B1', 7, 7 + sw) for x in (32, 53, 75, 97, 118)),
        rect(22, 22, 106, 22, 8, '#9AA5B1', sw),
        hl(50, 30, 18, 4, 0, 0.6),
    ])

def tool_rake():
    return g(rake(), 'rotate(-25 75 80) translate(0 -2)')

def seed_bag(sw=6):
    bag = 'M36,50 Q30,40 40,36 L110,36 Q120,40 114,50 L124,128 Q124,142 110,142 L40,142 Q26,142 26,128 Z'
    return ''.join([
        path(bag, '#FFF4DC', sw),
        path('M98,38 L110,36 Q120,40 114,50 L124,128 Q124,142 110,142 L96,142 Z', '#F0DDB8', 0),
        path(bag, 'none', sw),
        oline('M38,50 Q75,60 112,50', '#FFF4DC', 6, 12),
        ellipse(60, 96, 9, 14, '#C98A4B', 4, -20), ellipse(88, 92, 9, 14, '#C98A4B', 4, 20), ellipse(74, 118, 9, 14, '#C98A4B', 4, 0),
        ellipse(60, 24, 8, 12, '#C98A4B', 4, -30), ellipse(86, 18, 8, 12, '#C98A4B', 4, 20),
    ])

# ---------------------------------------------------------------- bubbles (360 box, shown at half size)
def bubble(icon):
    shape = ('M180,16 C282,16 344,72 344,160 C344,250 282,300 196,302 L120,344 L136,296 '
             'C66,284 16,232 16,160 C16,72 78,16 180,16 Z')
    return ''.join([
        path(shape, '#FFFFFF', 10),
        path('M300,80 C332,110 344,130 344,160 C344,250 282,300 196,302 C260,280 316,220 300,80 Z', '#E8F1F8', 0),
        hl(90, 70, 34, 14, -30, 0.9),
        path(shape, 'none', 10),
        icon,
    ])

def icon_in_bubble(draw, scale=1.45, dx=0, dy=0):
    return g(draw, f'translate({180 - 75*scale + dx:.1f} {160 - 75*scale + dy:.1f}) scale({scale})')

svg('crops/bubble_seed', 360, 360, bubble(icon_in_bubble(seed_bag(6))))
svg('crops/bubble_water', 360, 360, bubble(icon_in_bubble(g(watering_can(6), 'translate(16 0)'))))
svg('crops/bubble_fertiliser', 360, 360, bubble(icon_in_bubble(fertiliser(6))))
svg('crops/bubble_trowel', 360, 360, bubble(icon_in_bubble(g(trowel(6), 'rotate(30 75 75)'))))
svg('crops/bubble_rake', 360, 360, bubble(icon_in_bubble(g(rake(6), 'rotate(-25 75 80)'))))

# ---------------------------------------------------------------- status icons (56 box)
def icon(draw, rot=''):
    return g(draw, f'translate(3 3) scale(0.333) {rot}')
svg('crops/icon_seed', 56, 56, icon(seed_bag(10)))
svg('crops/icon_water', 56, 56, icon(g(watering_can(10), 'translate(16 0)')))
svg('crops/icon_fertiliser', 56, 56, icon(fertiliser(10)))
svg('crops/icon_trowel', 56, 56, icon(g(trowel(10), 'rotate(30 75 75)')))
svg('crops/icon_rake', 56, 56, icon(g(rake(10), 'rotate(-25 75 80)')))

# ---------------------------------------------------------------- panel tools
svg('crops/tool_water', 160, 150, tool_water())
svg('crops/tool_fertiliser', 150, 150, tool_fertiliser())
svg('crops/tool_trowel', 150, 150, tool_trowel())
svg('crops/tool_rake', 150, 150, tool_rake())
svg('crops/anim_sow', 150, 150, g(seed_bag(6), 'translate(14 6) scale(0.82) rotate(-35 75 80)'))

# ---------------------------------------------------------------- particles
svg('crops/grain', 24, 24, ellipse(12, 12, 7, 10, '#C98A4B', 3, 20))
svg('crops/clod', 32, 32, path('M6,18 Q4,8 14,6 Q24,2 28,12 Q30,24 20,27 Q8,30 6,18 Z', '#9C6432', 3))
svg('crops/leaf', 32, 32, leaf(6, 27, 26, 9, 45, '#C9C46A', '#A8A050', 3))

# ---------------------------------------------------------------- dig button and shovel
def shovel(sw=6):
    blade = 'M48,120 L102,120 L102,170 Q102,206 75,214 Q48,206 48,170 Z'
    return ''.join([
        oline('M75,124 L75,44', '#E0A060', 14, 14 + sw + 2),
        path('M50,20 Q50,8 62,8 L88,8 Q100,8 100,20 L100,34 Q100,46 88,46 L62,46 Q50,46 50,34 Z', '#E0A060', sw),
        ellipse(75, 27, 12, 8, '#B8743A', 0),
        path(blade, '#C9CED6', sw),
        path('M88,120 L102,120 L102,170 Q102,206 75,214 Q94,190 88,120 Z', '#9AA5B1', 0),
        hl(60, 150, 6, 18, 0, 0.6),
        path(blade, 'none', sw),
    ])

svg('crops/shovel', 150, 220, g(shovel(), 'translate(0 -2)'))
svg('crops/btn_dig', 200, 200, ''.join([
    circle(100, 106, 90, '#000000', 0, ' fill-opacity="0.13"'),
    circle(100, 98, 90, '#43A852', 6),
    circle(96, 94, 80, '#5CC86B', 0),
    hl(60, 50, 26, 12, -35, 0.45),
    ellipse(100, 150, 56, 16, '#9C6432', 5),
    path('M50,148 Q100,128 150,148 Q100,156 50,148 Z', '#C98A4B', 0),
    g(shovel(9), 'translate(104 22) scale(0.58) rotate(25 75 110)'),
    circle(100, 98, 90, 'none', 6),
]))

# ---------------------------------------------------------------- tray, burst, panel
svg('crops/harvest_tray', 200, 110, ''.join([
    path('M10,40 L190,40 L176,100 Q174,106 166,106 L34,106 Q26,106 24,100 Z', '#E0A060', 6),
    path('M150,40 L190,40 L176,100 Q174,106 166,106 L140,106 Z', '#B8743A', 0),
    line('M18,70 L182,70', '#B8743A', 5),
    path('M10,40 L190,40 L176,100 Q174,106 166,106 L34,106 Q26,106 24,100 Z', 'none', 6),
    rect(4, 30, 192, 18, 8, '#E0A060', 6),
    hl(40, 36, 22, 4, 0, 0.5),
]))

burst = []
for i in range(8):
    a = i * 45
    r = math.radians(a)
    cx, cy = 160 + math.cos(r) * 118, 160 + math.sin(r) * 118
    burst.append(f'<polygon points="{" ".join(star(cx, cy, 30, 13))}" fill="#FFD84A"{st(4)}/>')
for i in range(8):
    r = math.radians(i * 45 + 22.5)
    burst.append(circle(160 + math.cos(r) * 80, 160 + math.sin(r) * 80, 10, '#FFFFFF', 4))
svg('crops/harvest_burst', 320, 320, ''.join(burst))

svg('crops/item_panel', 1420, 200, ''.join([
    rect(6, 20, 1408, 172, 36, '#B8743A', 8),
    rect(18, 14, 1384, 160, 30, '#E0A060', 8),
    line('M40,64 L1380,64 M40,120 L1380,120', '#CF8F50', 5),
    hl(1290, 30, 80, 6, 0, 0.4),
    rect(18, 14, 1384, 160, 30, 'none', 8),
]))

# ---------------------------------------------------------------- bugs
def eyes(x, y, d=16, r=8):
    return (circle(x - d/2, y, r, '#FFFFFF', 3) + circle(x + d/2, y, r, '#FFFFFF', 3) +
            circle(x - d/2 + 2, y + 1, r*0.5, O, 0) + circle(x + d/2 + 2, y + 1, r*0.5, O, 0) +
            circle(x - d/2 + 3, y - 1, 1.6, '#FFFFFF', 0) + circle(x + d/2 + 3, y - 1, 1.6, '#FFFFFF', 0))

svg('crops/bug_beetle', 90, 80, ''.join([
    line('M28,62 L14,74 M45,66 L45,76 M62,62 L76,74 M26,46 L10,48 M64,46 L80,48', O, 5),
    ellipse(45, 46, 30, 26, '#A57BE0', 5),
    path('M45,22 L45,72', 'none', 4),
    path('M48,24 Q75,28 75,46 Q75,66 48,72 Z', '#8660C0', 0),
    hl(32, 36, 8, 5, -30, 0.5),
    ellipse(45, 46, 30, 26, 'none', 5),
    line('M45,22 L45,72', O, 4),
    circle(45, 20, 14, '#6E4FA8', 5),
    line('M38,8 Q32,0 26,4 M52,8 Q58,0 64,4', O, 4),
    eyes(45, 20, 14, 6),
]))

svg('crops/bug_caterpillar', 110, 70, ''.join([
    ''.join(circle(x, 44 - (6 if i % 2 else 0), 15, GREEN if i % 2 == 0 else '#A8E07A', 5) for i, x in enumerate([22, 42, 62])),
    circle(84, 32, 20, GREEN, 5),
    hl(78, 22, 6, 4, -30, 0.5),
    line('M78,14 Q74,4 68,6 M90,13 Q94,3 100,6', O, 4),
    eyes(86, 30, 14, 6),
    line('M80,42 Q86,47 92,42', O, 3),
    circle(76, 40, 3.5, '#FF8FA3', 0, ' opacity="0.5"'),
]))

svg('crops/bug_fly', 90, 80, ''.join([
    ellipse(28, 26, 18, 12, '#CDEFFF', 4, -30, ' fill-opacity="0.9"'),
    ellipse(62, 26, 18, 12, '#CDEFFF', 4, 30, ' fill-opacity="0.9"'),
    ellipse(45, 50, 22, 20, '#9AA5B1', 5),
    path('M30,52 Q45,58 60,52', 'none', 4),
    line('M28,46 Q45,52 62,46', O, 4),
    eyes(45, 42, 16, 7),
    hl(36, 60, 6, 3, 0, 0.4),
]))
