import { useQuery } from '@tanstack/react-query';
import { useEffect } from 'react';

import { farmProfileQuery } from '../lib/queries/farmProfile';
import { setWindowTitle } from '../lib/shellServices';

/**
 * The farm profile with the labels the shell shows: the trimmed farm name and description, or
 * "My Fennmoor" and "Fennmoor App" while they are empty or not loaded (a failed read included).
 * Keeps the window title in step with the farm name once the profile has loaded.
 */
export function useFarmProfile() {
  const { data: profile, isLoading } = useQuery(farmProfileQuery);
  const farmName = profile?.farm_name.trim() ?? '';
  const description = profile?.description.trim() ?? '';
  const loaded = profile !== undefined;

  useEffect(() => {
    if (!loaded) return;
    setWindowTitle(farmName ? `Fennmoor · ${farmName}` : 'Fennmoor').catch(() => {
      // The title is a courtesy; the page works the same without it.
    });
  }, [loaded, farmName]);

  return {
    profile,
    farmName: farmName || 'My Fennmoor',
    description: description || 'Fennmoor App',
    isDefault: farmName === '',
    isLoading,
  };
}
