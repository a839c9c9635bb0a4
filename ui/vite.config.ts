/// <reference types="vitest/config" />
import tailwindcss from '@tailwindcss/vite';
import react from '@vitejs/plugin-react';
import { defineConfig, type Plugin } from 'vite';

// The core embeds exactly three files (index.html, one script, one stylesheet); a build that
// would emit anything else fails here instead of shipping a page with a missing piece.
function threeFilesOnly(): Plugin {
  return {
    name: 'fennmoor-three-files',
    apply: 'build',
    enforce: 'post',
    writeBundle(_options, bundle) {
      const names = Object.keys(bundle).sort();
      const scripts = names.filter((n) => /^assets\/[^/]+\.js$/.test(n));
      const styles = names.filter((n) => /^assets\/[^/]+\.css$/.test(n));
      if (names.length !== 3 || !names.includes('index.html') || scripts.length !== 1 || styles.length !== 1) {
        this.error(`the build must emit index.html, one script and one stylesheet; it emits ${names.join(', ')}`);
      }
    },
  };
}

export default defineConfig({
  plugins: [react(), tailwindcss(), threeFilesOnly()],
  publicDir: false,
  build: {
    cssCodeSplit: false,
    modulePreload: false,
    assetsInlineLimit: Number.MAX_SAFE_INTEGER,
    rolldownOptions: { output: { codeSplitting: false, charset: 'ascii' } },
  },
  test: {
    environment: 'jsdom',
    include: ['src/**/*.test.{ts,tsx}'],
    setupFiles: ['src/test-setup.ts'],
  },
});
