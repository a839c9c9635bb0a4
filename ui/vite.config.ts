/// <reference types="vitest/config" />
import tailwindcss from '@tailwindcss/vite';
import react from '@vitejs/plugin-react';
import { defineConfig, type Plugin } from 'vite';

// The core embeds exactly four files (index.html, the page's script, the reply worker's script,
// one stylesheet); a build that would emit anything else fails here instead of shipping a page
// with a missing piece.
function fourFilesOnly(): Plugin {
  return {
    name: 'fennmoor-four-files',
    apply: 'build',
    enforce: 'post',
    writeBundle(_options, bundle) {
      const names = Object.keys(bundle).sort();
      const workers = names.filter((n) => /^assets\/replyWorker-[^/]+\.js$/.test(n));
      const scripts = names.filter((n) => /^assets\/[^/]+\.js$/.test(n) && !workers.includes(n));
      const styles = names.filter((n) => /^assets\/[^/]+\.css$/.test(n));
      const four = names.length === 4 && names.includes('index.html');
      if (!four || scripts.length !== 1 || workers.length !== 1 || styles.length !== 1) {
        this.error(`the build must emit index.html, one script, the reply worker and one stylesheet; it emits ${names.join(', ')}`);
      }
    },
  };
}

export default defineConfig({
  plugins: [react(), tailwindcss(), fourFilesOnly()],
  publicDir: false,
  build: {
    cssCodeSplit: false,
    modulePreload: false,
    assetsInlineLimit: Number.MAX_SAFE_INTEGER,
    rolldownOptions: { output: { codeSplitting: false, charset: 'ascii' } },
  },
  worker: {
    format: 'es',
    rolldownOptions: { output: { codeSplitting: false, charset: 'ascii' } },
  },
  test: {
    environment: 'jsdom',
    include: ['src/**/*.test.{ts,tsx}'],
    setupFiles: ['src/test-setup.ts'],
  },
});
