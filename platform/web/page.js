// The page's side of Dorvak's windows: the forms drawn as HTML at their designed layout, the
// keyboard as the Windows program has it, modal message boxes, the browser's language. The
// program calls these functions; the page calls the program back through its exports.
var DorvakPage = (function () {
  'use strict';

  const VK_TAB = 9;
  const VK_RETURN = 13;
  const VK_ESCAPE = 27;
  const VK_SPACE = 32;

  const controls = new Map(); // number → { element, form }
  const forms = new Map(); // number → { element, client, tabOrder, scale, fontSize, shown }
  let lastNumber = 0;

  // A page has no desktop: a window is centred in the browser's window and scaled, one
  // factor for all of it, to fit a narrow screen, never below what can still be read, and up
  // on touch screens that have the room, so that a finger finds its controls.
  const SMALLEST_SCALE = 0.75;
  const LARGEST_TOUCH_SCALE = 2;
  const MARGIN = 4;
  const touchScreen = window.matchMedia('(pointer: coarse)').matches;
  // Under 16 px, phones zoom the page in on a field that takes the focus: there, fields are
  // drawn in 16 px and scaled back to the window's size.
  const SMALLEST_TOUCH_FIELD_FONT = 16;

  function placeWindows() {
    const areaWidth = document.documentElement.clientWidth;
    const areaHeight = document.documentElement.clientHeight;
    for (const form of forms.values()) {
      if (!form.shown) {
        continue;
      }
      const element = form.element;
      const width = element.offsetWidth;
      const height = element.offsetHeight;
      const fit = Math.min((areaWidth - 2 * MARGIN) / width, (areaHeight - 2 * MARGIN) / height);
      const scale = Math.max(SMALLEST_SCALE, Math.min(touchScreen ? LARGEST_TOUCH_SCALE : 1, fit));
      form.scale = scale;
      element.style.transform = scale === 1 ? '' : 'scale(' + scale + ')';
      // Where even the smallest scale does not fit, the page scrolls from the window's corner.
      element.style.left = Math.max(0, Math.round((areaWidth - width * scale) / 2)) + 'px';
      element.style.top = Math.max(0, Math.round((areaHeight - height * scale) / 2)) + 'px';
    }
  }
  window.addEventListener('resize', placeWindows);

  // Says a text to screen readers, politely, after what they are saying: a new node each
  // time, so that the same text said again is heard again.
  let announcer = null;
  function announce(text) {
    if (!announcer) {
      announcer = make('div', 'dorvak-announce', document.body);
      announcer.setAttribute('role', 'status');
      announcer.setAttribute('aria-live', 'polite');
      announcer.setAttribute('aria-atomic', 'true');
    }
    const said = document.createElement('span');
    said.textContent = text;
    announcer.replaceChildren(said);
  }

  // How the next focus comes: a click, or the window's activation, does not select a field.
  let pointerFocus = false;
  let leftWithWindow = null;
  let restoringFocus = false;
  let openBoxes = 0;

  function make(tag, className, parent) {
    const element = document.createElement(tag);
    if (className) {
      element.className = className;
    }
    if (parent) {
      parent.appendChild(element);
    }
    return element;
  }

  // Runs one of the program's exports for an event. Returns undefined when the program waits
  // on a message box: then, as under a modal box on the desktops, nothing else reaches it.
  function enter(name, ...args) {
    if (Asyncify.currData || openBoxes > 0) {
      return undefined;
    }
    const result = Module['_' + name](...args);
    return Asyncify.currData ? undefined : result;
  }

  function shiftState(event) {
    return (event.shiftKey ? 1 : 0) | (event.ctrlKey ? 2 : 0) | (event.altKey ? 4 : 0);
  }

  // The Windows virtual key of the keys a handler looks at; 0 for the others. A key that an
  // input method takes is its own (VK_PROCESSKEY), as on Windows.
  function virtualKey(event) {
    if (event.isComposing || event.keyCode === 229) {
      return 229;
    }
    switch (event.key) {
      case 'Enter': return VK_RETURN;
      case 'Tab': return VK_TAB;
      case 'Escape': return VK_ESCAPE;
      case ' ': return VK_SPACE;
    }
    const code = event.keyCode;
    return (code >= 48 && code <= 57) || (code >= 65 && code <= 90) ? code : 0;
  }

  function focusByKeyboard(element) {
    if (element) {
      element.focus();
    }
  }

  // The control after (or before) `element` in its form's tab order, round the loop.
  function neighbour(element, forward) {
    const control = controls.get(Number(element.dataset && element.dataset.number));
    if (!control) {
      return null;
    }
    const order = forms.get(control.form).tabOrder.filter((c) => !c.disabled);
    const at = order.indexOf(element);
    if (order.length === 0) {
      return null;
    }
    if (at < 0) {
      return order[0];
    }
    return order[(at + (forward ? 1 : order.length - 1)) % order.length];
  }

  function onFieldKeyDown(event) {
    const field = event.currentTarget;
    const kept = enter('dorvak_key_down', Number(field.dataset.number), virtualKey(event),
                       shiftState(event));
    if (kept === undefined || kept === 0) {
      // A box came up, or the handler failed: the key ends here.
      event.preventDefault();
      event.stopPropagation();
    }
  }

  function click(button) {
    enter('dorvak_click', Number(button.dataset.number));
  }

  function onButtonKeyDown(event) {
    const button = event.currentTarget;
    const modified = event.shiftKey || event.ctrlKey || event.altKey;
    switch (event.key) {
      case 'Enter':
        event.preventDefault();
        if (!modified) {
          click(button); // on every key-down, auto-repeat included, as in the field
        }
        return;
      case ' ':
        event.preventDefault();
        if (!event.repeat) {
          button.classList.add('dorvak-pressed');
        }
        return;
      case 'ArrowLeft':
      case 'ArrowUp':
      case 'ArrowRight':
      case 'ArrowDown':
        if (!event.altKey) {
          event.preventDefault();
          focusByKeyboard(neighbour(button, event.key === 'ArrowRight' || event.key === 'ArrowDown'));
        }
        return;
    }
  }

  function onButtonKeyUp(event) {
    const button = event.currentTarget;
    if (event.key === ' ') {
      event.preventDefault();
      if (button.classList.contains('dorvak-pressed')) {
        button.classList.remove('dorvak-pressed');
        click(button);
      }
    }
  }

  function onFormKeyDown(event) {
    if (event.key === 'Tab' && !event.ctrlKey && !event.altKey) {
      event.preventDefault();
      focusByKeyboard(neighbour(event.target, !event.shiftKey));
    }
  }

  // A field selects its whole text when the focus comes from the keyboard or the program.
  function onFieldFocus(event) {
    const byPointer = pointerFocus;
    const reactivated = leftWithWindow === event.currentTarget;
    pointerFocus = false;
    leftWithWindow = null;
    if (!byPointer && !reactivated && !restoringFocus) {
      event.currentTarget.select();
    }
  }

  document.addEventListener('pointerdown', () => { pointerFocus = true; }, true);
  document.addEventListener('pointerup', () => { pointerFocus = false; }, true);
  // The control that had the focus when the page lost it gets it back on its return.
  document.addEventListener('focusout', (event) => {
    leftWithWindow = document.hasFocus() ? null : event.target;
  }, true);
  // A change of language while the program waits on a box reaches it once the box is gone.
  let languageChanged = false;
  function passLanguageChange() {
    if (languageChanged && !Asyncify.currData && openBoxes === 0) {
      languageChanged = false;
      enter('dorvak_language_changed');
    }
  }
  window.addEventListener('languagechange', () => {
    languageChanged = true;
    passLanguageChange();
  });

  // ---- Message boxes ----

  const ICONS = {
    0x10: ['dorvak-icon-error', '<circle cx="16" cy="16" r="15" fill="#d9262b"/>' +
      '<path d="M10 10l12 12M22 10L10 22" stroke="#fff" stroke-width="3" stroke-linecap="round"/>'],
    0x20: ['dorvak-icon-question', '<circle cx="16" cy="16" r="15" fill="#1f6fc5"/>' +
      '<text x="16" y="23" font-size="20" font-weight="bold" text-anchor="middle" fill="#fff"' +
      ' font-family="Arial,sans-serif">?</text>'],
    0x30: ['dorvak-icon-warning', '<path d="M16 2L31 29H1z" fill="#f6c026" stroke="#a47b00"' +
      ' stroke-width="1" stroke-linejoin="round"/><rect x="14.5" y="11" width="3" height="10"' +
      ' rx="1.5"/><circle cx="16" cy="25" r="1.8"/>'],
    0x40: ['dorvak-icon-information', '<circle cx="16" cy="16" r="15" fill="#1f6fc5"/>' +
      '<rect x="14.3" y="13" width="3.4" height="11" rx="1" fill="#fff"/>' +
      '<circle cx="16" cy="8.5" r="2" fill="#fff"/>'],
  };

  const OK = ['OK', 1], CANCEL = ['Annuler', 2], ABORT = ['&Abandonner', 3];
  const RETRY = ['&Réessayer', 4], IGNORE = ['&Ignorer', 5], YES = ['&Oui', 6];
  const NO = ['&Non', 7], TRY_AGAIN = ['&Recommencer', 10], CONTINUE = ['&Continuer', 11];
  const BUTTONS = [[OK], [OK, CANCEL], [ABORT, RETRY, IGNORE], [YES, NO, CANCEL], [YES, NO],
                   [RETRY, CANCEL], [CANCEL, TRY_AGAIN, CONTINUE]];

  function messageBox(text, caption, flags) {
    return new Promise((resolve) => {
      const previous = document.activeElement;
      const choices = BUTTONS[flags & 0xf] || BUTTONS[0];
      const cancel = choices.find((c) => c[1] === 2) || (choices.length === 1 ? choices[0] : null);
      const defaultIndex = (flags & 0xf00) >> 8;

      ++openBoxes;
      for (const form of forms.values()) {
        form.element.inert = true;
      }
      const overlay = make('div', 'dorvak-overlay', document.body);
      const box = make('div', 'dorvak-box', overlay);
      box.setAttribute('role', 'alertdialog');
      box.setAttribute('aria-modal', 'true');
      const number = ++lastNumber;
      const title = make('div', 'dorvak-caption', box);
      title.id = 'dorvak-box-caption-' + number;
      title.textContent = caption;
      box.setAttribute('aria-labelledby', title.id);
      const body = make('div', 'dorvak-box-body', box);
      const icon = ICONS[flags & 0xf0];
      if (icon) {
        const drawing = document.createElementNS('http://www.w3.org/2000/svg', 'svg');
        drawing.setAttribute('viewBox', '0 0 32 32');
        drawing.setAttribute('class', 'dorvak-icon ' + icon[0]);
        drawing.setAttribute('aria-hidden', 'true');
        drawing.innerHTML = icon[1];
        body.appendChild(drawing);
      }
      const message = make('div', 'dorvak-box-text', body);
      message.id = 'dorvak-box-text-' + number;
      message.textContent = text; // shown as written, never read as markup
      box.setAttribute('aria-describedby', message.id);
      const row = make('div', 'dorvak-box-buttons', box);
      const buttons = choices.map(([label, id]) => {
        const button = make('button', 'dorvak-button', row);
        button.type = 'button';
        const mark = label.indexOf('&');
        if (mark >= 0) {
          button.append(label.slice(0, mark));
          make('u', '', button).textContent = label[mark + 1];
          button.append(label.slice(mark + 2));
          button.dataset.accessKey = label[mark + 1].toLocaleLowerCase('fr');
        } else {
          button.textContent = label;
        }
        button.dataset.result = id;
        button.addEventListener('click', () => close(id));
        return button;
      });
      // A default beyond the box's buttons is the first, as Windows has it.
      const defaultButton = buttons[defaultIndex < buttons.length ? defaultIndex : 0];

      function close(id) {
        if (!overlay.isConnected) {
          return;
        }
        overlay.remove();
        document.removeEventListener('keydown', onKeyDown, true);
        document.removeEventListener('keyup', onKeyUp, true);
        if (--openBoxes === 0) {
          for (const form of forms.values()) {
            form.element.inert = false;
          }
        }
        // The focus comes back where it was, as on a window's reactivation.
        if (previous && previous.isConnected && typeof previous.focus === 'function') {
          restoringFocus = true;
          previous.focus();
          restoringFocus = false;
        }
        resolve(id);
        // The program goes on from the box first.
        setTimeout(passLanguageChange, 0);
      }

      // The box has the keyboard: Enter and Space on the focused button, Escape for Cancel,
      // Tab and the arrows between its buttons, a button's letter.
      function onKeyDown(event) {
        event.stopPropagation();
        const focused = buttons.includes(document.activeElement) ? document.activeElement : null;
        const at = focused ? buttons.indexOf(focused) : -1;
        const modified = event.ctrlKey || event.altKey || event.metaKey;
        switch (event.key) {
          case 'Enter':
            event.preventDefault();
            if (!event.repeat) {
              close(Number((focused || defaultButton).dataset.result));
            }
            return;
          case ' ':
            event.preventDefault();
            if (focused && !event.repeat) {
              focused.classList.add('dorvak-pressed');
            }
            return;
          case 'Escape':
            event.preventDefault();
            if (cancel) {
              close(cancel[1]);
            }
            return;
          case 'Tab':
          case 'ArrowLeft':
          case 'ArrowRight':
          case 'ArrowUp':
          case 'ArrowDown': {
            event.preventDefault();
            const back = event.key === 'Tab' ? event.shiftKey
              : event.key === 'ArrowLeft' || event.key === 'ArrowUp';
            buttons[(Math.max(at, 0) + (back ? buttons.length - 1 : 1)) % buttons.length].focus();
            return;
          }
        }
        if (!modified || event.altKey) {
          const letter = event.key.length === 1 ? event.key.toLocaleLowerCase('fr') : '';
          const chosen = buttons.find((b) => b.dataset.accessKey === letter);
          if (chosen) {
            event.preventDefault();
            close(Number(chosen.dataset.result));
          }
        }
      }

      function onKeyUp(event) {
        event.stopPropagation();
        if (event.key === ' ') {
          event.preventDefault();
          const pressed = buttons.find((b) => b.classList.contains('dorvak-pressed'));
          if (pressed) {
            pressed.classList.remove('dorvak-pressed');
            if (pressed === document.activeElement) {
              close(Number(pressed.dataset.result));
            }
          }
        }
      }

      document.addEventListener('keydown', onKeyDown, true);
      document.addEventListener('keyup', onKeyUp, true);
      // A click beside the box brings the keyboard back to it.
      overlay.addEventListener('pointerdown', (event) => {
        if (event.target === overlay) {
          event.preventDefault();
        }
      });
      defaultButton.focus();
    });
  }

  // ---- What the program asks of the page ----

  return {
    newText(text) {
      const size = lengthBytesUTF8(text) + 1;
      const memory = _malloc(size);
      stringToUTF8(text, memory, size);
      return memory;
    },

    fileName() {
      try {
        return decodeURIComponent(location.pathname);
      } catch (error) {
        return location.pathname;
      }
    },

    lowerCase(text) {
      try {
        return text.toLocaleLowerCase(navigator.language);
      } catch (error) {
        return text.toLowerCase();
      }
    },

    decimalSymbol() {
      try {
        const parts = new Intl.NumberFormat(navigator.language).formatToParts(1.5);
        const decimal = parts.find((part) => part.type === 'decimal');
        return decimal ? decimal.value : '.';
      } catch (error) {
        return '.';
      }
    },

    setTitle(title) {
      document.title = title;
    },

    createForm(caption, fontName, fontHeight, clientWidth, clientHeight) {
      const number = ++lastNumber;
      const element = make('section', 'dorvak-window', document.body);
      element.setAttribute('role', 'dialog');
      element.style.visibility = 'hidden';
      const title = make('div', 'dorvak-caption', element);
      const icon = document.querySelector('link[rel="icon"]');
      if (icon) {
        const picture = make('img', 'dorvak-caption-icon', title);
        picture.src = icon.href;
        picture.alt = '';
      }
      const captionText = make('span', '', title);
      captionText.id = 'dorvak-caption-' + number;
      captionText.textContent = caption;
      element.setAttribute('aria-labelledby', captionText.id);
      const client = make('div', 'dorvak-client', element);
      client.style.fontFamily = '"' + fontName + '", "Microsoft Sans Serif", "Liberation Sans", ' +
        'Arimo, Arial, "DejaVu Sans", sans-serif';
      client.style.fontSize = -fontHeight + 'px';
      client.style.width = clientWidth + 'px';
      client.style.height = clientHeight + 'px';
      const fontSize = -fontHeight;
      element.addEventListener('keydown', onFormKeyDown);
      // A click beside the fields and the button leaves the focus where it is.
      element.addEventListener('mousedown', (event) => {
        if (!event.target.closest('input, button')) {
          event.preventDefault();
        }
      });
      forms.set(number, { element, client, tabOrder: [], scale: 1, fontSize, shown: false });
      return number;
    },

    createControl(form, kind, name, caption, accessibleName, accessibleDescription) {
      const client = forms.get(form).client;
      let element;
      switch (kind) {
        case 'TEdit':
          element = make('input', 'dorvak-edit', client);
          element.type = 'text';
          element.spellcheck = false;
          element.autocomplete = 'off';
          element.setAttribute('autocapitalize', 'off');
          element.setAttribute('autocorrect', 'off');
          // The text keyboard, letters included; its Enter key says it ends the typing.
          element.setAttribute('inputmode', 'text');
          element.setAttribute('enterkeyhint', 'done');
          element.addEventListener('keydown', onFieldKeyDown);
          element.addEventListener('focus', onFieldFocus);
          break;
        case 'TButton':
          element = make('button', 'dorvak-button', client);
          element.type = 'button';
          make('span', 'dorvak-text', element).textContent = caption;
          element.addEventListener('keydown', onButtonKeyDown);
          element.addEventListener('keyup', onButtonKeyUp);
          element.addEventListener('blur', () => element.classList.remove('dorvak-pressed'));
          element.addEventListener('click', () => click(element));
          break;
        case 'TLabel':
          element = make('label', 'dorvak-label', client);
          make('span', 'dorvak-text', element).textContent = caption;
          // Static text, as on the desktops: a click on it gives its field no focus.
          element.addEventListener('click', (event) => event.preventDefault());
          break;
        default:
          return -1;
      }
      const number = ++lastNumber;
      element.id = 'dorvak-' + name;
      element.dataset.control = name;
      element.dataset.number = number;
      if (kind !== 'TLabel') {
        element.tabIndex = -1; // in the tab order when the form puts it there
      }
      if (accessibleName) {
        element.setAttribute('aria-label', accessibleName);
      }
      if (accessibleDescription) {
        const description = make('span', 'dorvak-description', client);
        description.id = element.id + '-description';
        description.textContent = accessibleDescription;
        element.setAttribute('aria-describedby', description.id);
      }
      controls.set(number, { element, form });
      return number;
    },

    setBuddy(label, buddy) {
      controls.get(label).element.htmlFor = controls.get(buddy).element.id;
    },

    setTabOrder(form, numbers) {
      const order = numbers.map((number) => controls.get(number).element);
      forms.get(form).tabOrder = order;
      for (const element of order) {
        element.tabIndex = 0;
      }
    },

    placeControl(number, left, top, width, height) {
      const control = controls.get(number);
      const style = control.element.style;
      style.left = left + 'px';
      style.top = top + 'px';
      const fontSize = forms.get(control.form).fontSize;
      if (touchScreen && control.element.tagName === 'INPUT' &&
          fontSize < SMALLEST_TOUCH_FIELD_FONT) {
        // Drawn larger, in a font that a phone does not zoom in on, then scaled back.
        const larger = SMALLEST_TOUCH_FIELD_FONT / fontSize;
        style.fontSize = SMALLEST_TOUCH_FIELD_FONT + 'px';
        style.width = width * larger + 'px';
        style.height = height * larger + 'px';
        style.transformOrigin = '0 0';
        style.transform = 'scale(' + 1 / larger + ')';
        return;
      }
      style.width = width + 'px';
      style.height = height + 'px';
    },

    captionWidth(number) {
      const control = controls.get(number);
      const text = control.element.querySelector('.dorvak-text');
      // Measured as laid out, not as the window's scale shows it.
      return text ? Math.ceil(text.getBoundingClientRect().width / forms.get(control.form).scale) : 0;
    },

    captionRoom(number, width) {
      const style = getComputedStyle(controls.get(number).element);
      const frame = ['paddingLeft', 'paddingRight', 'borderLeftWidth', 'borderRightWidth']
        .reduce((sum, side) => sum + (parseFloat(style[side]) || 0), 0);
      return Math.floor(width - frame);
    },

    resizeForm(form, clientWidth, clientHeight) {
      const client = forms.get(form).client;
      client.style.width = clientWidth + 'px';
      client.style.height = clientHeight + 'px';
    },

    showForm(form) {
      const shown = forms.get(form);
      shown.shown = true;
      placeWindows();
      shown.element.style.visibility = '';
      // The window's first control takes the focus, as when a window opens on the desktop.
      focusByKeyboard(shown.tabOrder[0]);
    },

    editText(number) {
      const value = controls.get(number).element.value;
      // Unpaired surrogates, which a paste can bring, become U+FFFD as in any UTF-8 text.
      return typeof value.toWellFormed === 'function' ? value.toWellFormed() : value;
    },

    setEditText(number, text) {
      const field = controls.get(number).element;
      if (field.value !== text) {
        field.value = text;
      }
      // What the program writes in a field is its answer: said once each time, with the
      // field's name ("Clé RIB : 73"), since the focus stays where the typing was.
      const name = field.getAttribute('aria-label');
      if (text !== '' && name) {
        announce(name + ' : ' + text);
      }
    },

    focusEdit(number) {
      const field = controls.get(number).element;
      if (document.activeElement === field) {
        return; // already the active control: nothing is entered, nothing selected
      }
      field.focus();
      // Entering the field selects it even while the page waits to be activated again.
      field.select();
    },

    messageBox,
  };
})();
