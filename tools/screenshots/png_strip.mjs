// Lays PNG pictures side by side, each shrunk by a whole factor (an average of its pixels), with a
// gap between them, and writes one RGB PNG: the README's before/after strips.
//   node tools/screenshots/png_strip.mjs OUT.png FACTOR IN1.png IN2.png ...
import { readFileSync, writeFileSync } from "node:fs";
import { deflateSync } from "node:zlib";
import { decodePng } from "../../tests/web/pixels.mjs";

const [out, factorText, ...inputs] = process.argv.slice(2);
const factor = Number(factorText);
if (!out || !Number.isInteger(factor) || factor < 1 || inputs.length === 0) {
  console.error("usage: png_strip.mjs OUT.png FACTOR IN.png...");
  process.exit(2);
}
const GAP = 8, BACKGROUND = [255, 255, 255];

function shrink(picture) {
  const width = Math.floor(picture.width / factor), height = Math.floor(picture.height / factor);
  const rgb = new Uint8Array(width * height * 3);
  for (let y = 0; y < height; ++y)
    for (let x = 0; x < width; ++x)
      for (let k = 0; k < 3; ++k) {
        let sum = 0;
        for (let dy = 0; dy < factor; ++dy)
          for (let dx = 0; dx < factor; ++dx)
            sum += picture.rgb[((y * factor + dy) * picture.width + x * factor + dx) * 3 + k];
        rgb[(y * width + x) * 3 + k] = Math.round(sum / (factor * factor));
      }
  return { width, height, rgb };
}

const pictures = inputs.map((file) => shrink(decodePng(readFileSync(file))));
const width = pictures.reduce((w, p) => w + p.width, 0) + GAP * (pictures.length - 1);
const height = Math.max(...pictures.map((p) => p.height));
const strip = new Uint8Array(width * height * 3);
for (let i = 0; i < strip.length; i += 3) strip.set(BACKGROUND, i);
let left = 0;
for (const p of pictures) {
  for (let y = 0; y < p.height; ++y) strip.set(p.rgb.subarray(y * p.width * 3, (y + 1) * p.width * 3), (y * width + left) * 3);
  left += p.width + GAP;
}

function chunk(type, body) {
  const head = Buffer.alloc(8);
  head.writeUInt32BE(body.length, 0);
  head.write(type, 4, "ascii");
  const crcInput = Buffer.concat([head.subarray(4), body]);
  let crc = ~0;
  for (const byte of crcInput) {
    crc ^= byte;
    for (let k = 0; k < 8; ++k) crc = (crc >>> 1) ^ (0xedb88320 & -(crc & 1));
  }
  const tail = Buffer.alloc(4);
  tail.writeUInt32BE(~crc >>> 0, 0);
  return Buffer.concat([head, body, tail]);
}
const header = Buffer.alloc(13);
header.writeUInt32BE(width, 0);
header.writeUInt32BE(height, 4);
header.set([8, 2, 0, 0, 0], 8);  // 8-bit RGB, no interlace
const rows = Buffer.alloc(height * (width * 3 + 1));
for (let y = 0; y < height; ++y) rows.set(strip.subarray(y * width * 3, (y + 1) * width * 3), y * (width * 3 + 1) + 1);
writeFileSync(out, Buffer.concat([Buffer.from([137, 80, 78, 71, 13, 10, 26, 10]), chunk("IHDR", header),
  chunk("IDAT", deflateSync(rows, { level: 9 })), chunk("IEND", Buffer.alloc(0))]));
console.log(`${out}  ${width} x ${height}`);
