// SPDX-License-Identifier: GPL-3.0-or-later
// bench/local's peers inside sharp's prebuilt libvips: mozjpeg, libwebp and libaom.
// node sharp_encode.js JOBS.json: each job {in, out, codec: "mozjpeg"|"webp"|"avif", quality}
// is encoded (a quality above 100: the codec's lossless mode), JOBS pictures at a time (one thread each, sharp's default on glibc), the way
// quillby runs its own (the caller sets UV_THREADPOOL_SIZE to as many); a line per failure on stderr, exit 1 if any failed.
'use strict';
const fs = require('fs');
const os = require('os');
const sharp = require('sharp');

const width = Number(process.env.JOBS) || os.cpus().length;
sharp.cache(false);

function encoder(job) {
  // Keeps the input's colour profile and its pixel values, as ours does (sharp would convert
  // to sRGB otherwise, and the measures compare the values).
  const image = sharp(job.in, { limitInputPixels: false }).keepIccProfile();
  switch (job.codec) {
    case 'mozjpeg':
      return image.jpeg({ quality: job.quality, mozjpeg: true });
    case 'webp':
      if (job.quality > 100)
        return image.webp({ lossless: true, effort: 6 });
      return image.webp({ quality: job.quality, effort: 6, smartSubsample: true });
    case 'avif':
      if (job.quality > 100)
        return image.avif({ lossless: true });
      return image.avif({ quality: job.quality });
    default:
      throw new Error(`no codec ${job.codec}`);
  }
}

async function main() {
  const jobs = JSON.parse(fs.readFileSync(process.argv[2], 'utf8'));
  let next = 0;
  let failed = 0;
  async function worker() {
    while (next < jobs.length) {
      const job = jobs[next++];
      try {
        await encoder(job).toFile(job.out);
      } catch (e) {
        failed++;
        process.stderr.write(`sharp: ${job.codec} q${job.quality} ${job.in}: ${e.message}\n`);
      }
    }
  }
  await Promise.all(Array.from({ length: Math.min(width, jobs.length) }, worker));
  process.exit(failed ? 1 : 0);
}

if (process.argv[2] === '--versions') {
  process.stdout.write(JSON.stringify(sharp.versions) + '\n');
} else {
  main();
}
