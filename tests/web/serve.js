// A static file server on loopback for the web build: `node serve.js DIR [PORT]`, or
// require('./serve').start(dir, port, posts) from a test (port 0: any free one). With `posts`
// (an array) it also stands in for the games API: every POST is kept there and answered {}.
'use strict';
const http = require('http');
const fs = require('fs');
const path = require('path');

const TYPES = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.json': 'application/json', '.png': 'image/png',
};

function start(dir, port, posts) {
  const root = path.resolve(dir);
  const server = http.createServer((req, res) => {
    if (posts && req.method === 'POST') {
      const chunks = [];
      req.on('data', (c) => chunks.push(c));
      req.on('end', () => {
        posts.push({url: req.url, body: Buffer.concat(chunks).toString('utf8'), at: Date.now()});
        res.writeHead(200, {'Content-Type': 'application/json'}).end('{}');
      });
      return;
    }
    let name;
    try {
      name = decodeURIComponent(new URL(req.url, 'http://127.0.0.1').pathname);
    } catch (e) {
      res.writeHead(400).end();
      return;
    }
    if (name === '/') name = '/dropfort.html';
    // Only files inside the folder, whatever the address says.
    const file = path.resolve(root, '.' + name);
    if (file !== root && !file.startsWith(root + path.sep)) {
      res.writeHead(403).end();
      return;
    }
    fs.readFile(file, (error, bytes) => {
      if (error) {
        res.writeHead(404, {'Content-Type': 'text/plain'}).end('not found');
        return;
      }
      res.writeHead(200, {'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream',
                          'Cache-Control': 'no-cache'});
      res.end(bytes);
    });
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, '127.0.0.1', () => resolve(server));
  });
}

module.exports = {start};

if (require.main === module) {
  const dir = process.argv[2] || 'build-web';
  const port = Number(process.argv[3] || 8080);
  start(dir, port).then((server) => {
    console.log('serving ' + path.resolve(dir) + ' on http://127.0.0.1:' + server.address().port + '/');
  }, (error) => {
    console.error('serve: ' + error.message);
    process.exit(1);
  });
}
