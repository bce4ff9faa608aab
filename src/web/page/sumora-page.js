// The page's shell over the calculator's module: it wires the controls'
// events to the module's functions and writes what the module answers. No
// caption, text or rule of the calculator is written here.
'use strict';

(() => {
  const $ = (id) => document.getElementById(id);
  const input = $('input');
  const output = $('output');
  const decimals = $('decimals');
  const scientific = $('scientific');

  // Texts go into the module through one reused buffer of its memory (a large
  // text would not fit on its stack), encoded by the browser: a UTF-16 unit
  // takes at most three bytes of UTF-8, so the buffer always holds the text.
  const encoder = new TextEncoder();
  function makeWriter(module) {
    let buffer = 0;
    let capacity = 0;
    return (text) => {
      const size = text.length * 3 + 1;
      if (size > capacity) {
        if (buffer) module._free(buffer);
        capacity = Math.max(size, capacity * 2, 4096);
        buffer = module._malloc(capacity);
      }
      // The module's memory may have grown since: its view is taken anew.
      const {written} = encoder.encodeInto(text, module.HEAPU8.subarray(buffer, buffer + size - 1));
      module.HEAPU8[buffer + written] = 0;
      return buffer;
    };
  }

  function moduleBytes() {
    const text = atob(globalThis.SUMORA_WASM_BASE64);
    const bytes = new Uint8Array(text.length);
    for (let i = 0; i < text.length; i++) bytes[i] = text.charCodeAt(i);
    return bytes;
  }

  function start(module) {
    const writeInput = makeWriter(module);
    const writeDecimals = makeWriter(module);
    const text = (pointer) => module.UTF8ToString(pointer);
    module._sumora_set_languages(makeWriter(module)(navigator.languages.join(',')));
    const model = JSON.parse(text(module._sumora_window()));
    applyWindow(model);

    let resultCount = 0;
    let calculating = false;
    const calculate = () => {
      calculating = false;
      resultCount = module._sumora_calculate(
          writeInput(input.value), scientific.checked ? 1 : 0,
          writeDecimals(decimals.value));
      const from = module._sumora_edit_from();
      const to = module._sumora_edit_to();
      const inserted = text(module._sumora_edit_text());
      if (from !== to || inserted !== '') {
        output.setRangeText(inserted, from, to, 'preserve');
        changedFrom = Math.min(changedFrom, from);
      }
      const line = module._sumora_result_line_for_caret(input.selectionEnd);
      keepInView(line, module._sumora_result_line_offset(line));
      output.dispatchEvent(new Event('sumora-results'));
    };

    // Typing computes in the next frame, before it is drawn, once for every
    // key since the last frame: keys that come faster than the boxes can be
    // laid out again cost the result box one edit and one layout, not one
    // each. Whatever reads the results first brings them up to date.
    const calculateInFrame = () => {
      if (calculating) return;
      calculating = true;
      requestAnimationFrame(() => {
        if (!calculating) return;
        calculate();
        showPending();
      });
    };
    const upToDate = () => {
      if (calculating) calculate();
    };

    // The result line of the caret's line stays in view. Without wrapped
    // lines its place is its number times the line height; otherwise a copy
    // of the box's text before it, laid out at the box's width, measures it.
    // Nothing of the layout is read or written while an event runs: the place
    // is found in the next frame, before it is drawn, when the boxes are laid
    // out once for every edit since the last frame.
    const measure = document.createElement('div');
    measure.className = 'measure';
    measure.setAttribute('aria-hidden', 'true');
    document.body.append(measure);
    let pending = null;  // {line, offset} to show in the next frame
    // The result box's first changed offset since the last measurement, and
    // the last measurement: a line with no change before it, in a box of the
    // same width and font, is where it was.
    let changedFrom = Infinity;
    let measured = null;
    function keepInView(line, offset) {
      if (pending === null) requestAnimationFrame(showPending);
      pending = {line, offset};
    }
    function showPending() {
      if (pending === null) return;
      const {line, offset} = pending;
      pending = null;
      if (resultCount === 0) return;
      const style = getComputedStyle(output);
      const lineHeight = parseFloat(style.lineHeight);
      const padding = parseFloat(style.paddingTop) + parseFloat(style.paddingBottom);
      // Every result line ends in LF, after which the box shows one empty row.
      const rows = Math.round((output.scrollHeight - padding) / lineHeight);
      let top = line * lineHeight;
      if (rows > resultCount + 1) {
        const key = `${offset} ${output.clientWidth} ${style.font} ${style.lineHeight}`;
        if (measured?.key === key && changedFrom >= offset) {
          top = measured.top;
        } else {
          measure.style.width = output.clientWidth + 'px';
          measure.style.font = style.font;
          measure.style.lineHeight = style.lineHeight;
          measure.style.whiteSpace = style.whiteSpace;
          measure.style.overflowWrap = style.overflowWrap;
          measure.style.padding = style.padding;
          measure.textContent = output.value.slice(0, offset) + '\u200b';
          top = measure.scrollHeight - padding - lineHeight;
          measure.textContent = '';
          measured = {key, top};
        }
      }
      changedFrom = Infinity;
      const visible = output.clientHeight - padding;
      if (top < output.scrollTop) {
        output.scrollTop = top;
      } else if (top + lineHeight > output.scrollTop + visible) {
        output.scrollTop = top + lineHeight - visible;
      }
    }

    input.addEventListener('input', calculateInFrame);
    scientific.addEventListener('change', calculate);
    decimals.addEventListener('input', calculate);

    // The decimals box drops the typed characters the window drops; a paste
    // inserts anything, and leaving the box normalises its text.
    decimals.addEventListener('beforeinput', (event) => {
      if (event.inputType !== 'insertText' || event.data === null) return;
      const typed = Array.from(event.data);
      const taken = typed.filter((c) => module._sumora_decimals_takes(c.codePointAt(0)));
      if (taken.length === typed.length) return;
      event.preventDefault();
      if (taken.length > 0) {
        decimals.setRangeText(taken.join(''), decimals.selectionStart,
                              decimals.selectionEnd, 'end');
        calculate();
      }
    });
    decimals.addEventListener('blur', () => {
      const normal = text(module._sumora_normalize_decimals(writeDecimals(decimals.value)));
      if (normal === decimals.value) return;
      const caret = Math.min(decimals.selectionStart, normal.length);
      decimals.value = normal;
      decimals.setSelectionRange(caret, caret);
      calculate();
    });

    $('clear').addEventListener('click', () => {
      input.value = '';
      calculate();
    });
    $('copy').addEventListener('click', () => {
      upToDate();
      const results = text(module._sumora_results());
      if (results === '') return;
      navigator.clipboard.writeText(results).then(
          () => output.dispatchEvent(new Event('sumora-copied')),
          () => {});  // a clipboard that refuses changes nothing
    });
    $('about').addEventListener('click', () => {
      scientific.checked = true;
      input.value = model.about + input.value;
      calculate();
    });

    document.getElementById('window').removeAttribute('aria-busy');
    document.documentElement.dataset.ready = 'true';
    input.focus();
  }

  // Captions, accessible names, fonts and colours, from the window model.
  function applyWindow(model) {
    const root = document.documentElement.style;
    const controls = model.controls;
    root.setProperty('--font-families',
        model.fontFamilies.map((f) => JSON.stringify(f)).concat('sans-serif').join(', '));
    root.setProperty('--font-pixels', controls.MainWindow.fontPixels + 'px');
    root.setProperty('--window-background', controls.MainWindow.background);
    root.setProperty('--text-colour', model.textColour);
    root.setProperty('--input-background', controls.InputBox.background);
    root.setProperty('--output-background', controls.OutputBox.background);
    root.setProperty('--link-colour', model.linkColour);
    root.setProperty('--link-hover-colour', model.linkHoverColour);
    root.setProperty('--link-font-pixels', controls.AboutLink.fontPixels + 'px');
    document.title = model.title;
    document.documentElement.lang = model.language;
    for (const element of document.querySelectorAll('[data-role]')) {
      const control = controls[element.dataset.role];
      if (element.matches('h1, button')) element.textContent = control.caption;
      if (element.matches('button') && control.accessibleName !== control.caption) {
        element.setAttribute('aria-label', control.accessibleName);
      }
      if (control.accessibleDescription) {
        element.setAttribute('aria-description', control.accessibleDescription);
      }
    }
    for (const element of document.querySelectorAll('[data-caption]')) {
      element.textContent = controls[element.dataset.caption].caption;
    }
    for (const element of document.querySelectorAll('[data-name]')) {
      element.textContent = controls[element.dataset.name].accessibleName;
    }
    scientific.title = model.scientificHelp;
    // The controls stand in the window's tab order in the document; the
    // order is noted for whoever checks it.
    document.getElementById('window').dataset.tabOrder =
        model.tabOrder.filter((name) => document.querySelector(`[data-role="${name}"]`)).join(' ');
    $('decimals').setAttribute('aria-label', controls.DecimalsBox.accessibleName);
  }

  SumoraModule({wasmBinary: moduleBytes()}).then(start);
})();
