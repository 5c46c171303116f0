// Reading the game's screenshots: a small PNG decoder (8-bit RGB/RGBA, as chromium writes them) and
// the colour tests the pixel checks use. Ball colours are found by hue among clearly saturated
// pixels: lighting and glass move brightness and saturation but keep the hue.
import { inflateSync } from "node:zlib";

export function decodePng(buffer) {
  let at = 8;
  let width = 0, height = 0, channels = 0;
  const data = [];
  while (at < buffer.length) {
    const length = buffer.readUInt32BE(at);
    const type = buffer.toString("ascii", at + 4, at + 8);
    const body = buffer.subarray(at + 8, at + 8 + length);
    if (type === "IHDR") {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      if (body[8] !== 8 || body[12] !== 0) throw new Error("only 8-bit, non-interlaced PNGs");
      channels = { 2: 3, 6: 4 }[body[9]];
      if (!channels) throw new Error("only RGB and RGBA PNGs");
    } else if (type === "IDAT") data.push(body);
    else if (type === "IEND") break;
    at += 12 + length;
  }
  const raw = inflateSync(Buffer.concat(data));
  const stride = width * channels;
  const rgb = new Uint8Array(width * height * 3);
  let previous = new Uint8Array(stride);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    const out = new Uint8Array(stride);
    for (let i = 0; i < stride; ++i) {
      const a = i >= channels ? out[i - channels] : 0, b = previous[i], c = i >= channels ? previous[i - channels] : 0;
      let v = line[i];
      if (filter === 1) v += a;
      else if (filter === 2) v += b;
      else if (filter === 3) v += (a + b) >> 1;
      else if (filter === 4) {
        const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        v += pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      out[i] = v & 255;
    }
    for (let x = 0; x < width; ++x)
      for (let k = 0; k < 3; ++k) rgb[(y * width + x) * 3 + k] = out[x * channels + k];
    previous = out;
  }
  return { width, height, rgb };
}

export function hsv(picture, x, y) {
  const i = (y * picture.width + x) * 3;
  const r = picture.rgb[i] / 255, g = picture.rgb[i + 1] / 255, b = picture.rgb[i + 2] / 255;
  const max = Math.max(r, g, b), min = Math.min(r, g, b), d = max - min;
  let h = 0;
  if (d > 1e-6) {
    if (max === r) h = 60 * (((g - b) / d + 6) % 6);
    else if (max === g) h = 60 * ((b - r) / d + 2);
    else h = 60 * ((r - g) / d + 4);
  }
  return { h, s: max > 0 ? d / max : 0, v: max };
}

export const hueDistance = (a, b) => Math.min(Math.abs(a - b), 360 - Math.abs(a - b));
const isBlueish = (h) => h > 170 && h < 260;  // the sky and the water backdrop
export const isBallPixel = (c) => c.s > 0.5 && c.v > 0.25 && !isBlueish(c.h);

// The top of the floor the board stands on: the first of a long run of rows that are mostly bright
// and nearly white (the backdrop above it is saturated blue).
export function floorTop(picture) {
  let run = 0;
  for (let y = 0; y < picture.height; ++y) {
    let bright = 0;
    for (let x = 0; x < picture.width; x += 2) {
      const c = hsv(picture, x, y);
      if (c.v > 0.85 && c.s < 0.2) ++bright;
    }
    run = bright * 4 > picture.width ? run + 1 : 0;
    if (run === 40) return y - 39;
  }
  return -1;
}

// Pixels within `hueTolerance` of `hue` (saturated ones) inside the box, inclusive.
export function countHue(picture, hue, box, hueTolerance = 12) {
  let n = 0;
  for (let y = Math.max(0, box.y0); y <= Math.min(picture.height - 1, box.y1); ++y)
    for (let x = Math.max(0, box.x0); x <= Math.min(picture.width - 1, box.x1); ++x) {
      const c = hsv(picture, x, y);
      if (c.s > 0.45 && c.v > 0.2 && hueDistance(c.h, hue) < hueTolerance) ++n;
    }
  return n;
}

// The topmost ball on the floor that is not blue: its hue and the box of its colour around it.
export function topBall(picture) {
  const top = floorTop(picture);
  if (top < 0) return null;
  for (let y = top; y < picture.height; ++y)
    for (let x = 0; x < picture.width; ++x) {
      const c = hsv(picture, x, y);
      if (!isBallPixel(c)) continue;
      // Grow the box over neighbouring pixels of the same hue, a ball's height down and sideways.
      const box = { x0: x, x1: x, y0: y, y1: y };
      const across = Math.round(picture.width * 0.06), down = Math.round(picture.width * 0.1);
      for (let yy = y; yy < Math.min(picture.height, y + down); ++yy)
        for (let xx = Math.max(0, x - across); xx < Math.min(picture.width, x + across); ++xx) {
          const d = hsv(picture, xx, yy);
          if (d.s > 0.45 && d.v > 0.2 && hueDistance(d.h, c.h) < 12) {
            box.x0 = Math.min(box.x0, xx), box.x1 = Math.max(box.x1, xx), box.y1 = Math.max(box.y1, yy);
          }
        }
      return { hue: c.h, box, floorTop: top };
    }
  return null;
}
