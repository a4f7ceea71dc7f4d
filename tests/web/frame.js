// Screenshots as the web test reads them: PNG decoding (8-bit RGB or RGBA, what Chromium
// writes) and the few measures the checks make of a frame.
'use strict';
const zlib = require('zlib');

function decode(png) {
  let pos = 8, width = 0, height = 0, channels = 0;
  const idat = [];
  while (pos < png.length) {
    const length = png.readUInt32BE(pos);
    const type = png.toString('ascii', pos + 4, pos + 8);
    const body = png.subarray(pos + 8, pos + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      if (body[8] !== 8 || (body[9] !== 2 && body[9] !== 6) || body[12] !== 0) throw new Error('unsupported PNG layout');
      channels = body[9] === 6 ? 4 : 3;
    } else if (type === 'IDAT') {
      idat.push(body);
    }
    pos += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(idat));
  const stride = width * channels;
  const out = Buffer.alloc(width * height * 3);
  let prev = Buffer.alloc(stride), line = Buffer.alloc(stride);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const src = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let i = 0; i < stride; ++i) {
      const a = i >= channels ? line[i - channels] : 0, b = prev[i], c = i >= channels ? prev[i - channels] : 0;
      let v = src[i];
      if (filter === 1) v += a;
      else if (filter === 2) v += b;
      else if (filter === 3) v += (a + b) >> 1;
      else if (filter === 4) {
        const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        v += pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      line[i] = v & 255;
    }
    for (let x = 0; x < width; ++x)
      for (let k = 0; k < 3; ++k) out[(y * width + x) * 3 + k] = line[x * channels + k];
    [prev, line] = [line, prev];
  }
  return {width, height, rgb: out};
}

// The game area of a page of `width` × `height` CSS pixels: the whole page while its shape is
// a portrait one (between 1248:2688 and 3:4), else the largest such rectangle centred in it.
function gameArea(width, height) {
  const tallest = 1248 / 2688, widest = 3 / 4, aspect = width / height;
  if (aspect > widest) {
    const w = Math.round(height * widest);
    return {x: Math.floor((width - w) / 2), y: 0, width: w, height};
  }
  if (aspect < tallest) {
    const h = Math.round(width / tallest);
    return {x: 0, y: Math.floor((height - h) / 2), width, height: h};
  }
  return {x: 0, y: 0, width, height};
}

function pixel(img, x, y) {
  const i = (Math.min(img.height - 1, Math.max(0, y)) * img.width + Math.min(img.width - 1, Math.max(0, x))) * 3;
  return [img.rgb[i], img.rgb[i + 1], img.rgb[i + 2]];
}

// Scales a rectangle of CSS pixels to the screenshot's pixels.
function scaled(img, area, cssWidth) {
  const s = img.width / cssWidth;
  return {x: Math.round(area.x * s), y: Math.round(area.y * s), width: Math.round(area.width * s),
          height: Math.round(area.height * s)};
}

function regionStats(img, r) {
  let sum = 0, n = 0;
  const colours = new Set();
  for (let y = r.y; y < r.y + r.height; y += 2)
    for (let x = r.x; x < r.x + r.width; x += 2) {
      const [R, G, B] = pixel(img, x, y);
      sum += (R + G + B) / 3;
      colours.add((R >> 4) << 8 | (G >> 4) << 4 | (B >> 4));
      ++n;
    }
  return {mean: n ? sum / n : 0, colours: colours.size};
}

// `area` is in CSS pixels of a page `pageWidth` wide (by default the area centred in it); the
// screenshot may be at a device-pixel ratio.
function inPixels(img, area, pageWidth = area.x * 2 + area.width) {
  return scaled(img, area, pageWidth);
}

function barsAreBlack(img, area) {
  const a = inPixels(img, area);
  const margin = 4;
  const bars = [];
  if (a.x > margin * 2) {
    bars.push({x: 0, y: 0, width: a.x - margin, height: img.height});
    bars.push({x: a.x + a.width + margin, y: 0, width: img.width - a.x - a.width - margin, height: img.height});
  }
  return bars.every((b) => regionStats(img, b).mean < 8);
}

function isDrawn(img, area, pageWidth) {
  const s = regionStats(img, inPixels(img, area, pageWidth));
  return s.mean > 30 && s.colours > 40;
}

// Where the layout puts Play: centred, its middle at 44% of the area's height from the bottom.
function playButtonCentre(area) {
  return {x: area.x + area.width / 2, y: area.y + area.height * (1 - 0.44)};
}

// The button is green: most of a small patch around its middle (right of the arrow) is.
function playButtonAt(img, area) {
  const c = playButtonCentre(area);
  const a = inPixels(img, area), s = a.width / area.width;
  let green = 0, n = 0;
  for (let dy = -10; dy <= 10; dy += 2)
    for (let dx = -40; dx <= 40; dx += 4) {
      const [R, G, B] = pixel(img, Math.round((c.x + dx * area.width / 450) * s), Math.round((c.y + dy) * s));
      if (G > 150 && G > R + 40 && G > B + 40) ++green;
      ++n;
    }
  return green / n > 0.4;
}

// The fraction of the area's pixels that differ clearly between two frames.
function differs(a, b, area) {
  const r = inPixels(a, area);
  let changed = 0, n = 0;
  for (let y = r.y; y < r.y + r.height; y += 3)
    for (let x = r.x; x < r.x + r.width; x += 3) {
      const p = pixel(a, x, y), q = pixel(b, x, y);
      if (Math.abs(p[0] - q[0]) + Math.abs(p[1] - q[1]) + Math.abs(p[2] - q[2]) > 48) ++changed;
      ++n;
    }
  return n ? changed / n : 0;
}

module.exports = {decode, gameArea, barsAreBlack, isDrawn, playButtonCentre, playButtonAt, differs};
