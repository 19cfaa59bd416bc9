// Stand-in for the service's preview runtime, served by the fake service at
// both runtime addresses. It reads the files the document carries, compiles
// JSX and TypeScript with Babel, turns plain Vue components (a template and a
// script exporting the options) into modules, links local imports through
// blob addresses and imports the entry; packages resolve through the import
// map. Enough to check preview documents, not a bundler.
(function () {
  'use strict';
  var holder = document.getElementById('tavro-files');
  if (!holder) return;
  var files = JSON.parse(holder.textContent || '{}');
  var root = holder.getAttribute('data-root') || '';
  var framework = holder.getAttribute('data-framework') || 'react';
  var prefix = root ? root + '/' : '';
  var entries = ['src/main.jsx', 'src/main.tsx', 'src/main.js', 'src/main.ts', 'src/index.jsx', 'src/index.tsx',
                 'src/index.js', 'main.jsx', 'main.js', 'index.jsx', 'index.js'];
  var endings = ['', '.jsx', '.tsx', '.js', '.ts', '.mjs', '.vue', '/index.jsx', '/index.tsx', '/index.js', '/index.ts'];
  var urls = {};

  function show(message) {
    var pre = document.createElement('pre');
    pre.id = 'tavro-preview-error';
    pre.textContent = message;
    document.body.appendChild(pre);
  }

  function has(path) { return Object.prototype.hasOwnProperty.call(files, path); }

  function resolve(from, specifier) {
    var parts = from.split('/');
    parts.pop();
    specifier.split('/').forEach(function (segment) {
      if (segment === '' || segment === '.') return;
      if (segment === '..') parts.pop(); else parts.push(segment);
    });
    var base = parts.join('/');
    for (var i = 0; i < endings.length; i++) if (has(base + endings[i])) return base + endings[i];
    return null;
  }

  function vueComponent(source) {
    var template = /<template>([\s\S]*)<\/template>/.exec(source);
    var script = /<script>([\s\S]*?)<\/script>/.exec(source);
    var body = script ? script[1].replace(/export\s+default/, 'const __component =') : 'const __component = {};';
    return body + '\n__component.template = ' + JSON.stringify(template ? template[1] : '') +
           ';\nexport default __component;\n';
  }

  function compile(path, code) {
    if (/\.css$/i.test(path)) {
      var style = document.createElement('style');
      style.setAttribute('data-tavro-file', path);
      style.textContent = code;
      document.head.appendChild(style);
      return '';
    }
    if (/\.vue$/i.test(path)) return vueComponent(code);
    if (!/\.(jsx|tsx|ts)$/i.test(path)) return code;
    var presets = [['react', { runtime: 'automatic' }]];
    if (/\.tsx?$/i.test(path)) presets.push(['typescript', { isTSX: true, allExtensions: true }]);
    return Babel.transform(code, { filename: path, presets: presets }).code;
  }

  function moduleUrl(path) {
    if (urls[path] !== undefined) return urls[path];
    urls[path] = URL.createObjectURL(new Blob([''], { type: 'text/javascript' }));  // a cycle sees an empty module
    var code = compile(path, files[path]).replace(
        /(\bfrom\s*|\bimport\s*\(?\s*)(['"])(\.{1,2}\/[^'"\n]*)\2/g, function (all, lead, quote, specifier) {
          var target = resolve(path, specifier);
          return target ? lead + quote + moduleUrl(target) + quote : all;
        });
    urls[path] = URL.createObjectURL(new Blob([code], { type: 'text/javascript' }));
    return urls[path];
  }

  if (framework === 'svelte') {
    show('The fake runtime does not compile Svelte components.');
    return;
  }
  var entry = null;
  for (var i = 0; i < entries.length && !entry; i++) if (has(prefix + entries[i])) entry = prefix + entries[i];
  if (!entry) {
    show('No entry file under "' + root + '".');
    return;
  }
  try {
    import(moduleUrl(entry)).catch(function (error) { show(String(error && error.stack || error)); });
  } catch (error) {
    show(String(error && error.stack || error));
  }
})();
