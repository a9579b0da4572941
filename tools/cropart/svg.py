# Small helpers for hand-styled flat SVG (outline brown, one shade, one highlight).
import math, os
O = '#5B3A29'
ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'assets', 'art')

def st(sw):
    return f' stroke="{O}" stroke-width="{sw}" stroke-linejoin="round" stroke-linecap="round"'

def path(d, fill, sw=6, extra=''):
    s = st(sw) if sw else ''
    return f'<path d="{d}" fill="{fill}"{s}{extra}/>'

def line(d, color, w, extra=''):
    return f'<path d="{d}" fill="none" stroke="{color}" stroke-width="{w}" stroke-linecap="round" stroke-linejoin="round"{extra}/>'

def oline(d, color, w, ow=None):
    """A stroke with a brown outline: wide brown line, then the colour on top."""
    ow = ow if ow is not None else w + 8
    return line(d, O, ow) + line(d, color, w)

def circle(cx, cy, r, fill, sw=6, extra=''):
    s = st(sw) if sw else ''
    return f'<circle cx="{cx:.1f}" cy="{cy:.1f}" r="{r:.1f}" fill="{fill}"{s}{extra}/>'

def ellipse(cx, cy, rx, ry, fill, sw=6, rot=0, extra=''):
    s = st(sw) if sw else ''
    t = f' transform="rotate({rot:.1f} {cx:.1f} {cy:.1f})"' if rot else ''
    return f'<ellipse cx="{cx:.1f}" cy="{cy:.1f}" rx="{rx:.1f}" ry="{ry:.1f}"{t} fill="{fill}"{s}{extra}/>'

def rect(x, y, w, h, rx, fill, sw=6, extra=''):
    s = st(sw) if sw else ''
    return f'<rect x="{x:.1f}" y="{y:.1f}" width="{w:.1f}" height="{h:.1f}" rx="{rx}" ry="{rx}" fill="{fill}"{s}{extra}/>'

def hl(cx, cy, rx, ry, rot=0, op=0.45):
    return ellipse(cx, cy, rx, ry, '#FFFFFF', 0, rot, f' opacity="{op}"')

def g(content, tr):
    return f'<g transform="{tr}">{content}</g>'

def svg(name, w, h, body):
    os.makedirs(os.path.dirname(f'{ROOT}/{name}.svg'), exist_ok=True)
    with open(f'{ROOT}/{name}.svg', 'w') as f:
        f.write(f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">\n')
        f.write(body if isinstance(body, str) else '\n'.join(body))
        f.write('\n</svg>\n')

def leaf(x, y, length, width, angle, fill='#7CCF5B', shade='#5DB246', sw=5):
    """A pointed-oval leaf from (x, y) along angle (degrees, 0 = up)."""
    a = math.radians(angle)
    dx, dy = math.sin(a), -math.cos(a)
    nx, ny = -dy, dx
    tx, ty = x + dx * length, y + dy * length
    mx, my = x + dx * length * 0.5, y + dy * length * 0.5
    c1 = (mx + nx * width, my + ny * width)
    c2 = (mx - nx * width, my - ny * width)
    d = f'M{x:.1f},{y:.1f} Q{c1[0]:.1f},{c1[1]:.1f} {tx:.1f},{ty:.1f} Q{c2[0]:.1f},{c2[1]:.1f} {x:.1f},{y:.1f} Z'
    dm = f'M{x:.1f},{y:.1f} Q{mx - nx*width*0.5:.1f},{my - ny*width*0.5:.1f} {tx:.1f},{ty:.1f} Q{c2[0]:.1f},{c2[1]:.1f} {x:.1f},{y:.1f} Z'
    vein = line(f'M{x + dx*length*0.15:.1f},{y + dy*length*0.15:.1f} L{x + dx*length*0.75:.1f},{y + dy*length*0.75:.1f}', shade, 3)
    return path(d, fill, sw) + path(dm, shade, 0) + vein + path(d, 'none', sw)

def star(cx, cy, r1, r2, n=5, rot=-90):
    pts = []
    for i in range(2 * n):
        r = r1 if i % 2 == 0 else r2
        a = math.radians(rot + i * 180 / n)
        pts.append(f'{cx + r*math.cos(a):.1f},{cy + r*math.sin(a):.1f}')
    return pts

def ring(cx, cy, rx, ry, n, colour='#FFF4DC'):
    """A ring of n soft dashes around an ellipse (the reader draws dash arrays badly)."""
    out = []
    for i in range(n):
        a = 2 * math.pi * i / n
        b = a + math.pi / n
        out.append(line(f'M{cx + rx*math.cos(a):.1f},{cy + ry*math.sin(a):.1f} L{cx + rx*math.cos(b):.1f},{cy + ry*math.sin(b):.1f}', colour, 6, ' opacity="0.85"'))
    return ''.join(out)
