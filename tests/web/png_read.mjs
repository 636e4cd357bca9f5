// Reads the PNG pictures Chromium takes (8-bit RGB or RGBA, not interlaced) into pixels, so
// the browser test can look at colours without a package of its own for it.
import zlib from 'node:zlib';

function paeth(a, b, c) {
  const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
  return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
}

export const PNG = {
  read(buffer) {
    let width = 0, height = 0, channels = 0;
    const data = [];
    for (let at = 8; at < buffer.length;) {
      const length = buffer.readUInt32BE(at);
      const type = buffer.toString('ascii', at + 4, at + 8);
      const body = buffer.subarray(at + 8, at + 8 + length);
      if (type === 'IHDR') {
        width = body.readUInt32BE(0); height = body.readUInt32BE(4);
        if (body[8] !== 8 || body[12] !== 0) throw new Error('only 8-bit, non-interlaced PNG');
        channels = { 2: 3, 6: 4 }[body[9]];
        if (!channels) throw new Error('only RGB or RGBA PNG');
      } else if (type === 'IDAT') {
        data.push(body);
      }
      at += 12 + length;
    }
    const raw = zlib.inflateSync(Buffer.concat(data));
    const stride = width * channels;
    const pixels = Buffer.alloc(stride * height);
    for (let y = 0; y < height; y++) {
      const filter = raw[y * (stride + 1)];
      for (let x = 0; x < stride; x++) {
        const v = raw[y * (stride + 1) + 1 + x];
        const a = x >= channels ? pixels[y * stride + x - channels] : 0;
        const b = y > 0 ? pixels[(y - 1) * stride + x] : 0;
        const c = x >= channels && y > 0 ? pixels[(y - 1) * stride + x - channels] : 0;
        const p = [0, a, b, (a + b) >> 1, paeth(a, b, c)][filter];
        pixels[y * stride + x] = (v + p) & 255;
      }
    }
    return { width, height,
             pixel: (x, y) => [...pixels.subarray((y * width + x) * channels, (y * width + x) * channels + 3)] };
  },
};
